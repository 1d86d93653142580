// Graph pictures of batch mode are written whole: a picture that cannot be
// written is reported and leaves the old picture as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/host.h"
#include "engine/run_state.h"
#include "platform/headless/batch_host.h"
#include "platform/qt/offscreen_gui.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a lost picture fails the comparison instead of throwing.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char kGraph[] = "graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq x\nstop\n";

TEST(PictureFiles, APictureThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  fs::path dir = fs::temp_directory_path() / ("quorva-pictures-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The temporary stream is destroyed at the end of the statement, so the old picture is flushed
  // and closed before the program runs.
  std::ofstream(dir / "graph-1.png", std::ios::binary) << "the old picture";
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  ResetEngine();
  BatchHost batch(nullptr, err, MakeOffscreenPicture);
  batch.setGraphDirectory(dir.string());
  SetHost(&batch);
  {
    // The limit lasts for the inner block only: the checks below and the second run need to write
    // and read without it.
    FileSizeLimit full(4096);  // a picture needs more than that, as on a full disk
    RunProgram(kGraph);
  }
  // 7 means completed without error. A lost picture does not stop the program; it shows only in
  // the text on err and in writeFailures().
  EXPECT_EQ(errnum, 7u);
  // C streams need a reposition between writing and reading, and the text has to be read from its
  // start.
  std::rewind(err);
  char text[512] = {};
  std::size_t n = std::fread(text, 1, sizeof text - 1, err);
  EXPECT_EQ(std::string(text, n), (dir / "graph-1.png").string() +
                                      " Unable to create or overwrite that file!\n"
                                      "Graph was not saved.\n"
                                      "quorva: cannot write " + (dir / "graph-1.png").string() +
                                      ": cannot write the new file: File too large\n");
  EXPECT_TRUE(batch.writeFailures());
  EXPECT_EQ(readFile(dir / "graph-1.png"), "the old picture");
  // One entry is the old picture itself, so a partly written file left beside it would make the
  // count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  std::fclose(err);
  // With room the picture replaces the old one, whole.
  BatchHost again(nullptr, stderr, MakeOffscreenPicture);
  again.setGraphDirectory(dir.string());
  SetHost(&again);
  RunProgram(kGraph);
  // The host is held by pointer, so it is cleared before again goes out of scope.
  SetHost(nullptr);
  QImage picture((dir / "graph-1.png").string().c_str());
  EXPECT_EQ(picture.size(), QSize(640, 480));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

}  // namespace
