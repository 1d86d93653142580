// Program and output files on disk: only regular files within the limits are
// loaded, a byte-order mark is passed over and kept, and a save or an output
// file that cannot be written leaves the old file whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/input_files.h"
#include "engine/limits.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/text_buffer.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<std::string> inputLines() {
  std::vector<std::string> out;
  for (TextStruct* l = InStatus.firstline; l; l = l->nextline) out.push_back(l->text);
  return out;
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps the message boxes shown.
class RecordingHost final : public Host {
 public:
  struct Message {
    std::string caption, text;
  };
  std::vector<Message> messages;

  bool readValue(const std::string&, std::string&) override { return false; }
  bool pauseProgram() override { return true; }
  void messageBox(const std::string& caption, const std::string& text, MessageIcon) override {
    messages.push_back({caption, text});
  }
  void beep() override {}
  void showOutput() override {}
  void bufferChanged(bool) override {}
  Canvas& beginGraph() override { return m_blank; }
  void graphWait() override {}

 private:
  NullCanvas m_blank;
};

const char kBom[] = "\xEF\xBB\xBF";

class ProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    SetHost(&recorder);
    dir = fs::temp_directory_path() /
          ("quorva-progfiles-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    SetHost(nullptr);
    fs::remove_all(dir);
  }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  RecordingHost recorder;
  fs::path dir;
};

// Anything but a regular file within the limits is refused at once with the
// reason; the window's loader shows its message and keeps the buffer.
TEST_F(ProgramFiles, OnlyRegularFilesWithinTheLimitsAreLoaded) {
  fs::create_directories(dir / "folder.qvi");
  ASSERT_EQ(::mkfifo(at("fifo.qvi").c_str(), 0600), 0);  // no writer: an open would wait
  writeFile(dir / "big.qvi", "");
  fs::resize_file(dir / "big.qvi", kMaxProgramBytes + 1);  // sparse
  writeFile(dir / "lines.qvi", std::string(kMaxProgramLines + 1, '\n'));
  writeFile(dir / "lastline.qvi", std::string(kMaxProgramLines, '\n') + "x");
  std::string bytes = "longer than the limit of " + std::to_string(kMaxProgramBytes) + " bytes";
  std::string lines = "more than the limit of " + std::to_string(kMaxProgramLines) + " lines";
  struct Case {
    std::string name, reason;
  } cases[] = {
      {at("folder.qvi"), std::strerror(EISDIR)},
      {at("fifo.qvi"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {at("missing.qvi"), std::strerror(ENOENT)},
      {at("big.qvi"), bytes},
      {at("lines.qvi"), lines},
      {at("lastline.qvi"), lines},  // a final line without a line end counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFile file;
    std::string reason;
    EXPECT_FALSE(ReadProgramFile(c.name, file, reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_TRUE(file.contents.empty());

    LoadProgram("keep me\n");
    saveiname = "before";
    recorder.messages.clear();
    EXPECT_FALSE(ReadInput(c.name));
    EXPECT_EQ(inputLines(), (std::vector<std::string>{"keep me", ""}));
    EXPECT_EQ(saveiname, "before");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, c.name);
    EXPECT_EQ(recorder.messages[0].text, "Unable to open this file.");
  }
  // At the line limit the file loads.
  writeFile(dir / "most.qvi", std::string(kMaxProgramLines, '\n'));
  ProgramFile file;
  std::string reason;
  EXPECT_TRUE(ReadProgramFile(at("most.qvi"), file, reason)) << reason;
  EXPECT_EQ(file.contents.size(), kMaxProgramLines);
}

// A UTF-8 byte-order mark is not part of the first line, and saving the
// file under its own name writes it again; other files get none.
TEST_F(ProgramFiles, AByteOrderMarkIsPassedOverAndKept) {
  std::string body = "start\r\n?1\r\nstop\r\n";
  writeFile(dir / "marked.qvi", kBom + body);
  ASSERT_TRUE(ReadInput(at("marked.qvi")));
  EXPECT_EQ(inputLines(), (std::vector<std::string>{"start", "?1", "stop", ""}));
  RunGo();
  EXPECT_EQ(errnum, 7u);
  ASSERT_TRUE(SaveInput(at("marked.qvi")));
  EXPECT_EQ(readFile(dir / "marked.qvi"), kBom + body);
  ASSERT_TRUE(SaveInput(at("copy.qvi")));  // saveinputas elsewhere
  EXPECT_EQ(readFile(dir / "copy.qvi"), body);
  // Once a file without a mark is loaded, no save writes one.
  ASSERT_TRUE(ReadInput(at("copy.qvi")));
  ASSERT_TRUE(SaveInput(at("marked.qvi")));
  EXPECT_EQ(readFile(dir / "marked.qvi"), body);
  // Only one mark is taken off; a second belongs to the line.
  writeFile(dir / "twice.qvi", std::string(kBom) + kBom + "x\r\n");
  ASSERT_TRUE(ReadInput(at("twice.qvi")));
  EXPECT_EQ(inputLines(), (std::vector<std::string>{std::string(kBom) + "x", ""}));
  ASSERT_TRUE(SaveInput(at("twice.qvi")));
  EXPECT_EQ(readFile(dir / "twice.qvi"), std::string(kBom) + kBom + "x\r\n");
  // Saved under another name, the line's own mark bytes get a mark before
  // them, so the file reads back as the same lines.
  ASSERT_TRUE(SaveInput(at("twice-copy.qvi")));
  EXPECT_EQ(readFile(dir / "twice-copy.qvi"), std::string(kBom) + kBom + "x\r\n");
  ASSERT_TRUE(ReadInput(at("twice-copy.qvi")));
  EXPECT_EQ(inputLines(), (std::vector<std::string>{std::string(kBom) + "x", ""}));
  // A file that is only the mark loads as an empty program.
  writeFile(dir / "bare.qvi", kBom);
  ASSERT_TRUE(ReadInput(at("bare.qvi")));
  EXPECT_EQ(inputLines(), std::vector<std::string>{""});
}

// Nothing can be written (as on a full disk): the old output file and the
// old program file stay whole, the failure is shown, no fresh file is left.
TEST_F(ProgramFiles, AFailedWriteKeepsTheOldFile) {
  writeFile(dir / "old.qvo", "old output\r\n");
  writeFile(dir / "old.qvi", "old program\r\n");
  RunProgram("for i=1 to 1000\n?i\nnext i\n");
  LoadProgram("new program\n");
  bool output, input;
  {
    FileSizeLimit full(0);
    output = WriteOutput(at("old.qvo"));
    input = SaveInput(at("old.qvi"));
  }
  EXPECT_FALSE(output);
  EXPECT_FALSE(input);
  EXPECT_EQ(readFile(dir / "old.qvo"), "old output\r\n");
  EXPECT_EQ(readFile(dir / "old.qvi"), "old program\r\n");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"old.qvi", "old.qvo"}));
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.messages[0].caption, at("old.qvo"));
  EXPECT_EQ(recorder.messages[0].text,
            "Unable to create or overwrite that file!\nInformation was not saved.");
  EXPECT_EQ(recorder.messages[1].caption, at("old.qvi"));
  // With room again both are written whole.
  ASSERT_TRUE(WriteOutput(at("old.qvo")));
  ASSERT_TRUE(SaveInput(at("old.qvi")));
  EXPECT_EQ(readFile(dir / "old.qvi"), "new program\r\n");
  EXPECT_EQ(readFile(dir / "old.qvo").size(), 1000u * 30 + 2 + 34 + 2);
}

// An output file named by a symbolic link is written where the link points;
// a device is written in place; a pipe without a reader is refused at once
// (it could wait for one forever).
TEST_F(ProgramFiles, OutputFilesKeepLinksAndPipes) {
  RunProgram("?1\n");
  fs::create_directories(dir / "sub");
  fs::create_symlink("sub/out.qvo", dir / "link.qvo");  // dangling until written
  ASSERT_TRUE(WriteOutput(at("link.qvo")));
  EXPECT_TRUE(fs::is_symlink(dir / "link.qvo"));
  EXPECT_EQ(readFile(dir / "sub" / "out.qvo"),
            std::string(27, ' ') + "1\r\n\r\nProgram completed without error.\r\n\r\n");
  ASSERT_EQ(::mkfifo(at("pipe.qvo").c_str(), 0600), 0);
  EXPECT_FALSE(WriteOutput(at("pipe.qvo")));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.qvo"));
  EXPECT_TRUE(WriteOutput("/dev/null"));
}

}  // namespace
