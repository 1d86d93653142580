// Graphs rendered on the off-screen painter canvas, checked pixel by pixel
// where the geometry fixes them: the frame, the grid, curve colours, marker
// shapes, clipping, hidden lines, and the PNG files of batch mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/run_state.h"
#include "platform/headless/batch_host.h"
#include "platform/qt/offscreen_gui.h"
#include "platform/qt/painter_canvas.h"
#include "tests/support/run_program.h"

namespace {

// Colours are 0xRRGGBB without alpha, the form at() reduces a pixel to, so the two compare
// directly.
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kBlue = 0x0000FF;

// Draws every graph on a fresh painter canvas of the chosen size with the
// batch metrics and keeps the pictures.
class PictureHost final : public Host {
 public:
  // beginGraph() reads the size, so a change takes effect from the next graph on.
  int width = 640, height = 480;
  // Grows by one for each graphWait() and is not emptied between runs: a test that draws twice
  // must clear it before the second draw(), which expects exactly one picture.
  std::vector<QImage> pictures;

  bool readValue(const std::string&, std::string&) override { return false; }
  bool pauseProgram() override { return true; }
  void messageBox(const std::string&, const std::string&, MessageIcon) override {}
  void beep() override {}
  void showOutput() override {}
  void bufferChanged(bool) override {}
  // The new canvas replaces and destroys the previous one, so the returned reference holds only
  // until the next graph begins.
  Canvas& beginGraph() override {
    m_canvas = std::make_unique<PainterCanvas>(width, height, PainterCanvas::defaultFont(),
                                               PainterCanvas::kDefaultTextWidth,
                                               PainterCanvas::kDefaultTextHeight);
    return *m_canvas;
  }
  // Takes the finished graph. copy() is deep, so the kept picture depends neither on later drawing
  // nor on the canvas, which the next beginGraph() destroys. It needs a beginGraph() before it,
  // since m_canvas starts out null.
  void graphWait() override { pictures.push_back(m_canvas->image().copy()); }

 private:
  std::unique_ptr<PainterCanvas> m_canvas;
};

// QImage::pixel() puts alpha in the top byte; the mask drops it, or an opaque white 0xFFFFFFFF
// would not equal kWhite. The point must lie inside the image.
Rgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

struct PixelCase {
  // Names the point in the failure message, since many cases share one EXPECT line.
  const char* what;
  int x, y;
  Rgb colour;
};

// Runs programs against a PictureHost. The fixture is built anew for each test, so the pictures
// start empty and the size is back at 640 x 480.
class GraphPixels : public ::testing::Test {
 protected:
  // Qt needs its GUI application object before fonts and text can be used, so it is set up once
  // ahead of the suite's first canvas.
  static void SetUpTestSuite() { EnsureOffscreenGui(); }
  void SetUp() override {
    ResetEngine();
    SetHost(&pictures);
  }
  // The host is a member of the fixture and dies with it, so the engine must let go of the pointer
  // first.
  void TearDown() override { SetHost(nullptr); }

  // Runs the program and returns its only picture.
  const QImage& draw(const std::string& program) {
    // The reference returned below points into the pictures vector; clearing it or drawing again
    // invalidates it. Tests that compare two pictures therefore keep a QImage by value.
    RunProgram(program);
    EXPECT_EQ(errnum, 7u) << "the program should complete";
    EXPECT_EQ(pictures.pictures.size(), 1u);
    // back() on an empty vector is undefined, so a run without a picture, already reported above,
    // yields a null image.
    if (pictures.pictures.empty()) pictures.pictures.emplace_back();
    return pictures.pictures.back();
  }
  // EXPECT rather than ASSERT, so one run reports every wrong point, with the actual colour in
  // hex.
  void expectPixels(const QImage& image, const std::vector<PixelCase>& cases) {
    for (const PixelCase& c : cases)
      EXPECT_EQ(at(image, c.x, c.y), c.colour)
          << c.what << " at " << c.x << "," << c.y << std::hex << " is " << at(image, c.x, c.y);
  }

  PictureHost pictures;
};

// A graph with nothing inside the frame: its only curve lies far above.
const char kEmptyPlot[] =
    "graphxy\n:vary x\n:xl 0\n:xr 6\n:yl 0\n:yh 6\n:detail\n:eq 100\nstop\n";

// The probes at column 300 and row 200 fall between grid lines (columns 261 and 352, rows 166 and
// 232), so black there can come only from the frame and the inside point stays white.
TEST_F(GraphPixels, FrameRectangle) {
  const QImage& image = draw(kEmptyPlot);
  ASSERT_EQ(image.width(), 640);
  // Through (sleft, stop) and (R - sright, B - sbottom): (80, 32) and (624, 432).
  expectPixels(image, {
                          {"upper left corner", 80, 32, kBlack},
                          {"upper right corner", 624, 32, kBlack},
                          {"lower right corner", 624, 432, kBlack},
                          {"lower left corner", 80, 432, kBlack},
                          {"top edge", 300, 32, kBlack},
                          {"bottom edge", 300, 432, kBlack},
                          {"left edge", 80, 200, kBlack},
                          {"right edge", 624, 200, kBlack},
                          {"left of the frame", 79, 200, kWhite},
                          {"right of the frame", 625, 200, kWhite},
                          {"above the frame", 300, 31, kWhite},
                          {"below the frame", 300, 433, kWhite},
                          {"inside", 300, 200, kWhite},
                      });
}

// A line's offset is truncated before it is added or subtracted. At width 640 the first column is
// 80 + floor(544 / 6) = 170, and the first row above the bottom is 432 - floor(400 / 6) = 366, not
// 365.
TEST_F(GraphPixels, GridLinePositionsForAGivenWidth) {
  struct Case {
    int width;
    std::vector<int> columns;  // n + 1 vertical lines, the last on the frame
  } const kCases[] = {
      {640, {80, 170, 261, 352, 442, 533, 624}},
      {600, {80, 164, 248, 332, 416, 500, 584}},  // 504 / 72 - 1 = 6 intervals
      {400, {80, 181, 282, 384}},
  };
  // Listed from the bottom up, as the grid counts them; the scan below runs downwards, hence the
  // reversal.
  const std::vector<int> kRows = {432, 366, 299, 232, 166, 99, 32};  // height 480
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.width);
    pictures.pictures.clear();
    pictures.width = c.width;
    const QImage& image = draw(kEmptyPlot);
    // A row between grid rows crosses exactly the vertical lines.
    std::vector<int> found;
    // Row 200 also misses the labels beside the grid rows, so each black pixel found is a vertical
    // line and the comparison catches extra lines as well as missing ones.
    for (int x = 0; x < c.width; x++)
      if (at(image, x, 200) == kBlack) found.push_back(x);
    EXPECT_EQ(found, c.columns);
    std::vector<int> rows;
    // Halfway between the first two columns, for example (80 + 170) / 2 = 125, the scan crosses
    // horizontal lines only and passes between the x labels.
    int between = (c.columns[0] + c.columns[1]) / 2;
    for (int y = 0; y < 480; y++)
      if (at(image, between, y) == kBlack) rows.push_back(y);
    std::vector<int> expectedRows(kRows.rbegin(), kRows.rend());
    // 304 / 72 - 1 = 3 intervals; the offsets 133, 266 and 400 from row 432 give 299, 166 and 32.
    if (c.width == 400) expectedRows = {32, 166, 299, 432};  // 3 intervals: 400 / 3 per step
    EXPECT_EQ(rows, expectedRows);
  }
}

TEST_F(GraphPixels, ColoursOfTheFirstCurves) {
  // Horizontal curves at 1.5, 2.5, ... of 0..10: rows 432 - floor(v * 40).
  const QImage& image = draw(
      "graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 10\n:detail\n"
      ":eq 1.5\n:eq 2.5\n:eq 3.5\n:eq 4.5\n:eq 5.5\n:eq 6.5\nstop\n");
  // For 1.5 the row is 432 - 60 = 372. The half values keep the curves off the grid rows (366,
  // 299, 232, 166), and column 300 is off the grid columns, so no grid pixel can be taken for a
  // curve.
  expectPixels(image, {
                          {"first: blue", 300, 372, 0x0000FF},
                          {"second: red", 300, 332, 0xFF0000},
                          {"third: green", 300, 292, 0x00FF00},
                          {"fourth: magenta", 300, 252, 0xFF00FF},
                          {"fifth: brown", 300, 212, 0x804000},
                          {"sixth: brown too", 300, 172, 0x804000},
                          {"between curves", 300, 352, kWhite},
                      });
}

// Each vector holds one value, so each ":xy" draws a single marker: a and y give (80 + 100, 432 -
// 300) = (180, 132). With no ":eq" before them all four sets are blue, and only the shape changes
// from set to set. The values 272 and 362 are chosen to land on the grid columns 352 and 442.
TEST_F(GraphPixels, MarkerShapes) {
  // x 0..544 and y 0..400 map one to one onto the plot's pixels.
  const QImage& image = draw(
      "defvect a\n:size 1\n:100\ndefvect b\n:size 1\n:200\ndefvect c\n:size 1\n:272\n"
      "defvect d\n:size 1\n:362\ndefvect y\n:size 1\n:300\n"
      "graphxy\n:vary x\n:xl 0\n:xr 544\n:yl 0\n:yh 400\n:detail\n"
      ":xy a,y\n:xy b,y\n:xy c,y\n:xy d,y\nstop\n");
  // Each shape is checked at its extremes and at points a neighbouring shape would colour: the
  // plus must leave (276, 128) white, and the circle the corner that a square would paint.
  expectPixels(image, {
                          // 1: a cross at (180, 132)
                          {"cross centre", 180, 132, kBlue},
                          {"cross upper left", 176, 128, kBlue},
                          {"cross lower right", 184, 136, kBlue},
                          {"cross upper right", 184, 128, kBlue},
                          {"cross lower left", 176, 136, kBlue},
                          {"cross, not above", 180, 128, kWhite},
                          {"cross, not left", 176, 132, kWhite},
                          {"cross ends at 4", 185, 137, kWhite},
                          // 2: a plus at (280, 132)
                          {"plus centre", 280, 132, kBlue},
                          {"plus left end", 275, 132, kBlue},
                          {"plus right end", 285, 132, kBlue},
                          {"plus top end", 280, 127, kBlue},
                          {"plus bottom end", 280, 137, kBlue},
                          {"plus ends at 5", 286, 132, kWhite},
                          {"plus, not diagonal", 276, 128, kWhite},
                          // 3: a square at (352, 132), on a grid line it hides
                          {"square corner", 348, 128, kBlue},
                          {"square corner", 356, 136, kBlue},
                          {"square side", 348, 132, kBlue},
                          {"square filled white over the grid", 352, 132, kWhite},
                          {"grid line above the square", 352, 120, kBlack},
                          {"outside the square", 347, 132, kWhite},
                          // 4: a circle at (442, 132), on a grid line it hides
                          {"circle top", 442, 128, kBlue},
                          {"circle bottom", 442, 136, kBlue},
                          {"circle left", 438, 132, kBlue},
                          {"circle right", 446, 132, kBlue},
                          {"circle, not its square's corner", 438, 128, kWhite},
                          {"circle filled white over the grid", 442, 132, kWhite},
                      });
}

// The two points land at (180, 132) and (280, 132). Column 230 is midway, clear of both markers
// and of the grid, so its colour depends on the joining line alone.
TEST_F(GraphPixels, JoinedPointSetsAreJoined) {
  struct Case {
    const char* key;
    Rgb between;
  } const kCases[] = {{":xyl ", kBlue}, {":xy ", kWhite}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    pictures.pictures.clear();
    const QImage& image = draw(
        std::string("defvect a\n:size 2\n:100\n:200\ndefvect y\n:size 2\n:300\n:300\n"
                    "graphxy\n:vary x\n:xl 0\n:xr 544\n:yl 0\n:yh 400\n:detail\n") +
        c.key + "a,y\nstop\n");
    EXPECT_EQ(at(image, 230, 132), c.between);
  }
}

// With 1e9, one step of 2 pixels moves x by about 0.022, the value by 2.2e7 and the row by almost
// 9e8. The larger factor gives rows far outside the range of int, so clipping has to come before
// the conversion to pixels.
TEST_F(GraphPixels, SteepCurvesAreClippedNotLost) {
  // Through (3, 5): samples either side lie hundreds of millions of pixels away.
  for (const char* factor : {"1e9", "1e300"}) {
    SCOPED_TRACE(factor);
    pictures.pictures.clear();
    const QImage& image = draw(std::string("graphxy\n:vary x\n:xl 0\n:xr 6\n:yl 0\n:yh 10\n"
                                           ":detail\n:eq ") +
                               factor + "*(x-3)+5\nstop\n");
    // Looks at a short span, because the exact column where a steep segment crosses a row depends
    // on rasterising.
    auto blueIn = [&](int y, int from, int to) {
      for (int x = from; x <= to; x++)
        if (at(image, x, y) == kBlue) return true;
      return false;
    };
    // (3, 5) is pixel (352, 232), itself a sample. The curve rises, so it reaches row 300, below
    // the middle, from the sample at 350, and row 150 on the way to the one at 354.
    EXPECT_TRUE(blueIn(300, 350, 352));
    EXPECT_TRUE(blueIn(150, 352, 354));
    // Right of the middle the curve is above the plot, so blue here would be a stray segment from
    // a badly clipped end.
    EXPECT_FALSE(blueIn(300, 400, 620));
  }
}

TEST_F(GraphPixels, HiddenLinesBehindARidge) {
  // Seen from the front: x runs up the screen (depth), y across, z up. A wall
  // near the front (x in 0.15..0.35) hides the flat floor behind it, whose
  // curves fall between the wall's top and the front edge.
  auto program = [](const char* style) {
    // The product of the two comparisons is 1 inside the wall and 0 elsewhere. At these angles x
    // and z both point up the screen and share rows 360 to 40, 160 rows per unit. At x = 0.2 the
    // wall's top is at 360 - 32 - 160 = 168, while the floor's back edge, x = 1, is at 200.
    return std::string("graph3d\n:eq (x>0.15)*(x<0.35)\n") + style +
           "\n:x1 0\n:x2 1\n:y1 0\n:y2 1\n:z1 0\n:z2 1\n:x x\n:y y\n"
           ":ax pi/2\n:ay 0\n:az pi/2\nstop\n";
  };
  auto blackIn = [](const QImage& image, int top, int bottom) {
    // Columns 40 to 480 are the surface's full width at R = 500; the comparison adds 1 for each
    // black pixel.
    int count = 0;
    for (int y = top; y <= bottom; y++)
      for (int x = 40; x <= 480; x++) count += at(image, x, y) == kBlack;
    return count;
  };
  // 440 pixels across (40 to R - 20) for 501 points: every curve touches
  // every column, so the horizon is closed everywhere.
  pictures.width = 500;
  // Held by value, because the clear() below destroys the element that draw() refers to.
  const QImage hidden = draw(program(":hide"));
  pictures.pictures.clear();
  const QImage shown = draw(program(":nohide"));
  // The floor behind the wall: rows 200 (back edge) to 301 (just behind it).
  EXPECT_EQ(blackIn(hidden, 195, 330), 0);
  // Proves the empty band above is due to hiding, not to a floor that was never drawn. The band
  // stops at row 330 because the floor in front of the wall, x below 0.15, starts at row 336 and
  // is rightly visible.
  EXPECT_GT(blackIn(shown, 195, 330), 1000);
  // The wall's top edge (rows 147 to 173) and the front edge (row 360) show in both.
  EXPECT_GT(blackIn(hidden, 145, 175), 500);
  // The front curve alone spans some 440 columns; the bound leaves a little slack.
  EXPECT_GT(blackIn(hidden, 358, 361), 400);
  EXPECT_GT(blackIn(shown, 358, 361), 400);
}

// Giving a range backwards must neither mirror the surface nor turn it upside down. The x and z
// limits are swapped together, and QImage's comparison covers every pixel, so a single difference
// fails.
TEST_F(GraphPixels, ReversedRangesDrawTheSamePicture) {
  auto program = [](const char* x1, const char* x2, const char* z1, const char* z2) {
    return std::string("graph3d\n:eq sin(x)*cos(y)\n:hide\n:x1 ") + x1 + "\n:x2 " + x2 +
           "\n:y1 -3\n:y2 3\n:z1 " + z1 + "\n:z2 " + z2 +
           "\n:x x\n:y y\n:ax pi/3\n:ay -pi/12\n:az pi/2\nstop\n";
  };
  const QImage inOrder = draw(program("-3", "3", "-1", "2"));
  pictures.pictures.clear();
  const QImage reversed = draw(program("3", "-3", "2", "-1"));
  EXPECT_TRUE(inOrder == reversed);
}

// The value is 1e300 * (x*y - 1): 0 at the two corners where x*y is 1, and down to -2e300 at the
// other two. Little of the surface has a usable pixel position, so the test asks only that the run
// completes, which draw() checks, and that something is drawn.
TEST_F(GraphPixels, SurfaceExtremesAreClipped) {
  const QImage& image = draw(
      "graph3d\n:eq 1e300*x*y-1e300\n:nohide\n:x1 -1\n:x2 1\n:y1 -1\n:y2 1\n:z1 0\n:z2 1\n"
      ":x x\n:y y\n:ax pi/3\n:ay -pi/12\n:az pi/2\nstop\n");
  int black = 0;
  for (int y = 0; y < image.height(); y++)
    for (int x = 0; x < image.width(); x++) black += at(image, x, y) == kBlack;
  EXPECT_GT(black, 0);
}

TEST(BatchGraphs, WritesOnePngPerGraphInDrawingOrder) {
  namespace fs = std::filesystem;
  // The process id keeps runs in parallel apart; the removal clears what an earlier process with
  // the same id may have left.
  fs::path dir = fs::temp_directory_path() / ("quorva-graphs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ResetEngine();
  BatchHost batch(nullptr, stderr, MakeOffscreenPicture);
  // The directory does not exist yet, and the test never makes it: finding the files in it shows
  // that the host created it.
  batch.setGraphDirectory((dir / "pictures").string());
  SetHost(&batch);
  // An x range from 0 to 0 is empty. This run comes first so that the numbering below also shows
  // that a refused graph uses up no number.
  RunProgram(
      "graphxy\n:vary x\n:xl 0\n:xr 0\n:yl 0\n:yh 1\n:detail\n:eq x\n"  // refused: no picture
      "stop\n");
  EXPECT_EQ(errnum, 63u);
  RunProgram(
      "graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq x\n"
      "graph3d\n:eq x*y\n:hide\n:x1 0\n:x2 1\n:y1 0\n:y2 1\n:z1 0\n:z2 1\n:x x\n:y y\n"
      ":ax pi/3\n:ay -pi/12\n:az pi/2\nstop\n");
  EXPECT_EQ(errnum, 7u);
  // The host is a local object, so it is detached before it goes out of scope.
  SetHost(nullptr);
  EXPECT_EQ(batch.graphCount(), 2);
  QImage first((dir / "pictures" / "graph-1.png").string().c_str());
  QImage second((dir / "pictures" / "graph-2.png").string().c_str());
  // QImage does not throw on a missing or unreadable file but stays null, and the pixel checks
  // below would then mean nothing.
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(first.size(), QSize(640, 480));
  EXPECT_EQ(at(first, 80, 32), kBlack);   // the frame of the two-dimensional graph
  EXPECT_EQ(at(second, 80, 32), kWhite);  // none around the surface
  EXPECT_FALSE(fs::exists(dir / "pictures" / "graph-3.png"));
  fs::remove_all(dir);
}

TEST(BatchGraphs, AnUnwritablePictureIsReportedAsAMessage) {
  namespace fs = std::filesystem;
  // A regular file stands where the graph directory should be, so any path through it fails with
  // "Not a directory". Unlike permission bits, this also stops a run as root.
  fs::path blocker = fs::temp_directory_path() / ("quorva-blocker-" + std::to_string(::getpid()));
  std::FILE* f = std::fopen(blocker.string().c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // Stands in for stderr so that the text can be read back; the system deletes it on fclose().
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  ResetEngine();
  BatchHost batch(nullptr, err, MakeOffscreenPicture);
  batch.setGraphDirectory(blocker.string());  // a file, not a directory
  SetHost(&batch);
  RunProgram("graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq x\nstop\n");
  SetHost(nullptr);
  EXPECT_EQ(errnum, 7u);  // the run goes on
  // C requires repositioning between writing and reading the same stream, and reading has to start
  // at the beginning anyway.
  std::rewind(err);
  // At most 255 bytes are read, and the expected text, which holds the blocker's path twice, must
  // fit.
  char text[256] = {};
  std::size_t n = std::fread(text, 1, sizeof text - 1, err);
  std::fclose(err);
  fs::remove(blocker);
  EXPECT_EQ(std::string(text, n), blocker.string() +
                                      "/graph-1.png Unable to create or overwrite that file!\n"
                                      "Graph was not saved.\n"
                                      "quorva: cannot write " + blocker.string() +
                                      "/graph-1.png: Not a directory\n");
  // errnum still says the program completed, so this flag is how a caller learns of the lost
  // picture.
  EXPECT_TRUE(batch.writeFailures());
}

// Checks the canvas without the engine. Ends are inclusive: a line from 2 to 6 paints five pixels,
// and a rectangle from 10 to 14 has its right edge on 14.
TEST(PainterCanvas, FiguresIncludeBothEnds) {
  EnsureOffscreenGui();
  PainterCanvas canvas(40, 40, PainterCanvas::defaultFont(), 8, 16);
  EXPECT_EQ(canvas.textWidth(), 8);
  EXPECT_EQ(canvas.textHeight(), 16);
  canvas.clear(kWhite);
  canvas.setPen(kBlack, PenStyle::Solid, 1);
  canvas.setBrush(0xFF0000, false);
  canvas.moveTo(2, 2);
  canvas.lineTo(6, 2);
  canvas.rectangle(10, 10, 14, 14);
  // The second argument makes the brush hollow, so the colour given, black, must not appear: (22,
  // 12) keeps the white of clear().
  canvas.setBrush(0, true);
  canvas.rectangle(20, 10, 24, 14);
  // Each end fits an int, but their distance, 4e9, does not, so this also covers overflow in the
  // width of a line.
  canvas.moveTo(-2000000000, 30);
  canvas.lineTo(2000000000, 30);  // clamped, still drawn
  const QImage& image = canvas.image();
  const PixelCase kCases[] = {
      {"line start", 2, 2, kBlack},      {"line end", 6, 2, kBlack},
      {"past the end", 7, 2, kWhite},    {"outline left", 10, 12, kBlack},
      {"outline right", 14, 12, kBlack}, {"filled", 12, 12, 0xFF0000},
      {"past the right", 15, 12, kWhite}, {"hollow", 22, 12, kWhite},
      {"clamped line", 20, 30, kBlack},
  };
  for (const PixelCase& c : kCases) EXPECT_EQ(at(image, c.x, c.y), c.colour) << c.what;
}

}  // namespace
