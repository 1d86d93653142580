// Input and output files: the bytes on disk and the lines loaded back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "tests/support/run_program.h"

namespace {

// Checks loading and saving at byte level: LoadProgram and ReadInput fill the engine's line list,
// SaveInput and WriteOutput put a buffer on disk, and the tests compare lines and raw bytes.
// Binary mode matters here, since text mode on some platforms would hide the difference between CR
// LF and LF. A file that cannot be opened reads as an empty string, so the tests assert that the
// save succeeded before they compare.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a test loads it.
  std::ofstream(p, std::ios::binary) << bytes;
}

// Copies the texts out of the engine's linked list, so the result stays valid when a later load
// replaces the buffer.
std::vector<std::string> inputLines() {
  std::vector<std::string> out;
  for (TextStruct* l = InStatus.firstline; l; l = l->nextline) out.push_back(l->text);
  return out;
}

class InputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    // The test name is part of the path, so tests running at the same time do not share or delete
    // each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("quorva-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(InputFiles, SaveWritesCrLfWithoutTheTrailingEmptyLine) {
  LoadProgram("one\ntwo\nthree\n");
  ASSERT_TRUE(SaveInput((dir / "a.qvi").string()));
  EXPECT_EQ(readFile(dir / "a.qvi"), "one\r\ntwo\r\nthree\r\n");
  ASSERT_TRUE(ReadInput((dir / "a.qvi").string()));
  // The final line end comes back as an empty last line. Saving drops that line, so repeated save
  // and load does not make the program grow.
  EXPECT_EQ(inputLines(), (std::vector<std::string>{"one", "two", "three", ""}));
  EXPECT_EQ(saveiname, (dir / "a.qvi").string());
}

TEST_F(InputFiles, SingleEmptyLineIsWrittenAsOneEmptyLine) {
  LoadProgram("");
  ASSERT_TRUE(SaveInput((dir / "e.qvi").string()));
  // The exception to dropping the last empty line: when it is the only one, it is still written.
  EXPECT_EQ(readFile(dir / "e.qvi"), "\r\n");
}

TEST_F(InputFiles, LoaderKeepsEveryCharacter) {
  // The strings with a NUL are built with explicit lengths (6 and 5), as a plain literal would end
  // at the NUL. The expected lists all end in an empty line, even where the file lacks a final
  // line end.
  struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"final line without line end", "a\r\nb", {"a", "b", ""}},
      {"empty line in the middle", "a\r\n\r\nb\r\n", {"a", "", "b", ""}},
      {"plain LF", "a\nb\n", {"a", "b", ""}},
      {"lone CR stays", "a\rb\n", {"a\rb", ""}},
      {"tab and NUL stay", std::string("a\tb\0c\n", 6), {std::string("a\tb\0c", 5), ""}},
      {"long line is not split", std::string(20000, 'x') + "\n", {std::string(20000, 'x'), ""}},
      {"empty file", "", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(dir / "in.qvi", c.bytes);
    ASSERT_TRUE(ReadInput((dir / "in.qvi").string()));
    EXPECT_EQ(inputLines(), c.lines);
  }
}

TEST_F(InputFiles, SaveBackIsUnchanged) {
  // Already in the form that saving produces, with CR LF throughout and a line end at the close;
  // only such bytes can come back identical.
  std::string bytes = "x=1\r\n\t?x\r\n\xc3\xa9\r\n";
  writeFile(dir / "u.qvi", bytes);
  ASSERT_TRUE(ReadInput((dir / "u.qvi").string()));
  ASSERT_TRUE(SaveInput((dir / "v.qvi").string()));
  EXPECT_EQ(readFile(dir / "v.qvi"), bytes);
}

TEST_F(InputFiles, MissingFileLeavesTheBufferAsItWas) {
  LoadProgram("keep me\n");
  // A marker value: a failed load must change neither the lines nor the remembered name.
  saveiname = "before";
  EXPECT_FALSE(ReadInput((dir / "missing.qvi").string()));
  EXPECT_EQ(inputLines(), (std::vector<std::string>{"keep me", ""}));
  EXPECT_EQ(saveiname, "before");
}

TEST_F(InputFiles, SaveWithoutNameFails) {
  LoadProgram("x\n");
  EXPECT_FALSE(SaveInput(""));
  EXPECT_FALSE(SaveInput((dir / "no-such-dir" / "x.qvi").string()));
}

TEST_F(InputFiles, OutputFileKeepsTheTrailingEmptyLine) {
  RunProgram("?1\n");
  ASSERT_TRUE(WriteOutput((dir / "o.qvo").string()));
  // The number is set right in 28 columns. Unlike SaveInput, WriteOutput also writes the empty
  // last line, hence the second line end after the report.
  EXPECT_EQ(readFile(dir / "o.qvo"),
            std::string(27, ' ') + "1\r\n\r\nProgram completed without error.\r\n\r\n");
}

}  // namespace
