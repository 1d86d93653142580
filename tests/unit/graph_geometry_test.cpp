// Geometry of the graphs: the plot frame, the clipping of lines, the
// projection and the floating horizon, and the drawing calls of graphxy and
// graph3d as a recording canvas sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "graphs/clipped_path.h"
#include "graphs/plot_frame.h"
#include "graphs/surface_view.h"
#include "tests/support/run_program.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Records what a graph draws: lines with their pen colour, figures and texts.
class RecordingCanvas final : public Canvas {
 public:
  struct Line {
    int x0, y0, x1, y1;
    Rgb colour;
  };
  struct Text {
    int x, y;
    std::string s;
  };
  struct Figure {
    char kind;  // 'r' rectangle, 'e' ellipse
    int left, top, right, bottom;
    Rgb pen, brush;
  };
  int width = 640, height = 480;
  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<Figure> figures;
  int clears = 0;

  int clientWidth() const override { return width; }
  int clientHeight() const override { return height; }
  int textWidth() const override { return 8; }
  int textHeight() const override { return 16; }
  void clear(Rgb) override { clears++; }
  void setPen(Rgb colour, PenStyle, int) override { pen = colour; }
  void setBrush(Rgb colour, bool) override { brush = colour; }
  void setTextColour(Rgb) override {}
  void moveTo(int x, int y) override {
    cx = x;
    cy = y;
  }
  void lineTo(int x, int y) override {
    lines.push_back({cx, cy, x, y, pen});
    cx = x;
    cy = y;
  }
  void rectangle(int l, int t, int r, int b) override { figures.push_back({'r', l, t, r, b, pen, brush}); }
  void ellipse(int l, int t, int r, int b) override { figures.push_back({'e', l, t, r, b, pen, brush}); }
  void setPixel(int, int, Rgb) override {}
  void text(int x, int y, const std::string& s, bool) override { texts.push_back({x, y, s}); }

 private:
  Rgb pen = 0, brush = 0xFFFFFF;
  int cx = 0, cy = 0;
};

class RecordingHost final : public Host {
 public:
  RecordingCanvas canvas;
  int begun = 0, waits = 0;
  bool readValue(const std::string&, std::string&) override { return false; }
  bool pauseProgram() override { return true; }
  void messageBox(const std::string&, const std::string&, MessageIcon) override {}
  void beep() override {}
  void showOutput() override {}
  void bufferChanged(bool) override {}
  Canvas& beginGraph() override {
    begun++;
    canvas = RecordingCanvas{};
    canvas.width = width;
    return canvas;
  }
  void graphWait() override { waits++; }
  int width = 640;
};

class GraphDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    SetHost(&recorder);
  }
  void TearDown() override { SetHost(nullptr); }
  RecordingHost recorder;
};

TEST(PlotFrame, MarginsAndGridCountFollowTheFontAndTheWidth) {
  struct Case {
    int right;
    int width, intervals;
  } const kCases[] = {
      {640, 544, 6},
      {600, 504, 6},  // 504 / 72 - 1
      {400, 304, 3},
      {240, 144, 1},
      {239, 143, 0},  // too narrow for one interval
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.right);
    PlotFrame f = MakePlotFrame(c.right, 480, 8, 16, 0, 1, 0, 1);
    EXPECT_EQ(f.sleft, 80);
    EXPECT_EQ(f.sright, 16);
    EXPECT_EQ(f.stop, 32);
    EXPECT_EQ(f.sbottom, 48);
    EXPECT_EQ(f.height, 400);
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.intervals, c.intervals);
  }
}

TEST(PlotFrame, ValuesMapToTruncatedPixels) {
  PlotFrame f = MakePlotFrame(640, 480, 8, 16, -1, 1, 0, 4);
  struct Case {
    double x, y, px, py;
  } const kCases[] = {
      {-1, 0, 80, 432},   // the lower left corner of the plot
      {1, 4, 624, 32},    // the upper right corner
      {0, 2, 352, 232},   // the middle
      {-0.999, 0.001, 80, 432},  // truncated, not rounded
      {-2, -4, -192, 832},       // outside the range: beyond the frame
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(f.xPixel(c.x), c.px) << c.x;
    EXPECT_EQ(f.yPixel(c.y), c.py) << c.y;
  }
  EXPECT_TRUE(std::isnan(f.xPixel(kNaN)));
  EXPECT_EQ(f.gridColumn(1), 80 + 90);
  EXPECT_EQ(f.gridRow(1), 432 - 66);
}

TEST(PlotFrame, UsableRanges) {
  struct Case {
    double lo, hi;
    bool usable;
  } const kCases[] = {
      {0, 1, true}, {1, 0, true},  {2, 2, false}, {kNaN, 1, false},
      {0, kInf, false}, {-1e308, 1e308, false},  // the difference overflows
  };
  for (const Case& c : kCases) EXPECT_EQ(UsableRange(c.lo, c.hi), c.usable) << c.lo << " " << c.hi;
}

TEST(ClipSegment, KeepsThePartInsideTheBox) {
  struct Case {
    double x0, y0, x1, y1;
    bool visible;
    double cx0, cy0, cx1, cy1;
  } const kCases[] = {
      {10, 10, 20, 20, true, 10, 10, 20, 20},            // inside: unchanged
      {-10, 50, 110, 50, true, 0, 50, 100, 50},          // across: cut at both sides
      {50, -1e12, 50, 1e12, true, 50, 0, 50, 100},       // long, still exact to the pixel
      {50, 50, 50, 1e308, true, 50, 50, 50, 100},        // one far end
      {-10, -10, -5, 200, false, 0, 0, 0, 0},            // left of the box
      {50, -1e300, 50, 1e300, false, 0, 0, 0, 0},  // both ends far: no pixel position, skipped
      {10, 10, kNaN, 20, false, 0, 0, 0, 0},
      {10, 10, kInf, 20, false, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    ASSERT_EQ(ClipSegment(x0, y0, x1, y1, 0, 0, 100, 100), c.visible);
    if (!c.visible) continue;
    EXPECT_NEAR(x0, c.cx0, 1e-6);
    EXPECT_NEAR(y0, c.cy0, 1e-6);
    EXPECT_NEAR(x1, c.cx1, 1e-6);
    EXPECT_NEAR(y1, c.cy1, 1e-6);
  }
}

TEST(ClippedPath, HandsTheCanvasOnlyCoordinatesNearTheArea) {
  RecordingCanvas canvas;
  ClippedPath path(canvas);
  path.line(100, 100, 100, 1e200);
  path.line(1e250, -3e250, 300, 300);
  path.lineTo(kNaN, 5);
  path.lineTo(10, 10);  // from a point that is not a number: nothing
  ASSERT_EQ(canvas.lines.size(), 2u);
  for (const auto& l : canvas.lines)
    for (int v : {l.x0, l.y0, l.x1, l.y1}) EXPECT_LE(std::abs(v), 640 + kClipBorder);
  EXPECT_EQ(canvas.lines[0].y1, 480 + kClipBorder);
}

TEST(SurfaceView, SortExchangesOnlyWhenTheFirstIsGreater) {
  double a = 3, b = 1;
  Sort(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  Sort(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}

TEST(SurfaceView, ProjectsTheUnitCubeOntoThePicture) {
  // With all cosines and sines positive the cube spans x 40 .. R - 20 and
  // y 0.75 B up to B / 12.
  SurfaceView v;
  v.x1 = -2, v.x2 = 2, v.y1 = 0, v.y2 = 10, v.z1 = 5, v.z2 = 6;
  v.ax = 0.3, v.ay = 0.7, v.az = 1.2;
  v.right = 640, v.bottom = 480;
  Projected low = Project(v, -2, 0, 5);
  Projected high = Project(v, 2, 10, 6);
  EXPECT_EQ(low.sx, 40);
  EXPECT_EQ(low.sy, 360);
  EXPECT_NEAR(high.sx, 620, 1);
  EXPECT_NEAR(high.sy, 40, 1);
  Projected x = Project(v, 2, 0, 5);  // the x axis' corner, along its angle
  EXPECT_NEAR(x.px, std::cos(0.3), 1e-12);
  EXPECT_NEAR(x.py, std::sin(0.3), 1e-12);
}

TEST(SurfaceView, FlatProjections) {
  const double pi = 3.141592653589793;
  struct Case {
    double ax, ay, az;
    bool flat;
  } const kCases[] = {
      {pi / 3, -pi / 12, pi / 2, false},  // the assistant's angles
      {0, 0, 0, true},                    // Ss = 0
      {pi / 2, pi / 2, pi / 2, true},     // Sc = 0 up to rounding
      {pi, 0, 0.5, false},
      {kNaN, 0, 1, true},
  };
  for (const Case& c : kCases) {
    SurfaceView v;
    v.ax = c.ax, v.ay = c.ay, v.az = c.az;
    EXPECT_EQ(ProjectionIsFlat(v), c.flat) << c.ax << " " << c.ay << " " << c.az;
  }
}

TEST(Horizon, HidesPointsBetweenWhatWasDrawnInTheirColumn) {
  RecordingCanvas canvas;
  ClippedPath path(canvas);
  Horizon horizon(640, 480);
  path.moveTo(10, 300);
  horizon.CLine(path, 11, 300);  // drawn: the column was empty
  horizon.CLine(path, 12, 100);  // drawn
  path.moveTo(11, 200);
  horizon.CLine(path, 12, 200);  // column 12 holds 100 only: drawn, now 100..200
  horizon.CLine(path, 11, 250);  // column 11 holds 300 only: drawn, now 250..300
  horizon.CLine(path, 11, 280);  // strictly inside 250..300: hidden
  horizon.CLine(path, -5, 280);  // outside the columns: always drawn
  ASSERT_EQ(canvas.lines.size(), 5u);
  EXPECT_EQ(canvas.lines[3].y1, 250);
  EXPECT_EQ(canvas.lines[4].x0, 11);  // the hidden point still moved the pen
  EXPECT_EQ(canvas.lines[4].y0, 280);
  horizon.reset();
  horizon.CLine(path, 11, 280);
  EXPECT_EQ(canvas.lines.size(), 6u);
}

TEST_F(GraphDrawing, LabelsAndTitlesStandWhereTheFontPutsThem) {
  RunProgram(
      "graphxy\n:title Hi\n:xtitle x\n:ytitle abc\n:vary x\n:xl 0\n:xr 3e6\n:yl -1\n:yh 1\n"
      ":quick\n:eq 0\nstop\n");
  ASSERT_EQ(recorder.waits, 1);
  const auto& t = recorder.canvas.texts;
  struct Expected {
    int x, y;
    const char* s;
  } const kTexts[] = {
      {80 + 272 - 8, 8, "Hi"},     // centred over the plot, half a row down
      {80 + 272 - 4, 464, "x"},    // the x title on the last text row
      {632, 216, "a"},             // the y title, one character per row
      {632, 232, "b"},
      {632, 248, "c"},
      {80 - 16, 448, "   0"},      // x labels "%4g", centred on their lines
      {170 - 24, 448, "500000"},
      {640 - 5 * 8 - 2, 448, "3e+06"},  // the last one kept inside the picture
      {1, 432 - 8, "  -1"},        // y labels at the left edge
      {1, 299 - 8, "-0.333333"},
      {1, 32 - 8, "   1"},
  };
  for (const Expected& e : kTexts) {
    bool found = false;
    for (const auto& text : t) found |= text.x == e.x && text.y == e.y && text.s == e.s;
    EXPECT_TRUE(found) << e.s << " at " << e.x << "," << e.y;
  }
  EXPECT_EQ(t.size(), 5u + 2 * 7);
}

// No x label reaches the right edge, where the window's border would cut it:
// the last one ends a quarter of a character short of it.
TEST_F(GraphDrawing, TheLastXLabelStaysInsideThePicture) {
  for (const char* xr : {"5.5", "3e6", "0.0001"}) {
    SCOPED_TRACE(xr);
    RunProgram(std::string("graphxy\n:vary x\n:xl 0\n:xr ") + xr +
               "\n:yl -1\n:yh 1\n:quick\n:eq 0\nstop\n");
    int rightmost = 0;
    for (const auto& text : recorder.canvas.texts)
      if (text.y == 448) rightmost = std::max(rightmost, text.x + 8 * static_cast<int>(text.s.size()));
    EXPECT_GT(rightmost, 600);
    EXPECT_LE(rightmost, 640 - 2);
  }
}

TEST_F(GraphDrawing, CurvesAreSampledEveryStepPixels) {
  struct Case {
    const char* detail;
    int step;
  } const kCases[] = {{":detail", 2}, {":quick", 10}, {":anything", 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.detail);
    RunProgram(std::string("graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n") + c.detail +
               "\n:eq x\nstop\n");
    std::vector<RecordingCanvas::Line> curve;
    for (const auto& l : recorder.canvas.lines)
      if (l.colour == 0x0000FF) curve.push_back(l);
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front().x0, 80);
    for (const auto& l : curve) EXPECT_EQ(l.x1 - l.x0, c.step);
    EXPECT_EQ(static_cast<int>(curve.size()), (544 + c.step - 1) / c.step - 1);
    double x = 0;
    GetSimpleVar("x", x);
    EXPECT_DOUBLE_EQ(x, static_cast<double>(curve.back().x1 - 80) / 544);
  }
}

TEST_F(GraphDrawing, PensAndMarkersGoByCount) {
  RunProgram(
      "defvect v\n:size 1\n:0.5\n"
      "graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n"
      ":xy v,v\n:eq 1\n:xy v,v\n:eq 1\n:eq 1\n:xyl v,v\n:eq 1\n:eq 1\n:xy v,v\n"
      "stop\n");
  const auto& figures = recorder.canvas.figures;
  // The frame, then a square (third point set) and a circle (fourth).
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_EQ(figures[1].kind, 'r');
  EXPECT_EQ(figures[1].pen, 0x00FF00u);  // after three ":eq " lines
  EXPECT_EQ(figures[1].brush, 0xFFFFFFu);
  EXPECT_EQ(figures[1].left, 352 - 4);
  EXPECT_EQ(figures[1].bottom, 232 + 4);
  EXPECT_EQ(figures[2].kind, 'e');
  EXPECT_EQ(figures[2].pen, 0x804000u);  // five or more
  // The first point set: a blue cross before any ":eq " line; the second a
  // blue plus after the first.
  std::vector<RecordingCanvas::Line> marks;
  for (const auto& l : recorder.canvas.lines)
    if (l.x0 != l.x1 || l.y0 != l.y1)
      if (std::abs(l.x0 - 352) <= 5 && std::abs(l.y0 - 232) <= 5 && std::abs(l.x1 - 352) <= 5)
        marks.push_back(l);
  ASSERT_GE(marks.size(), 4u);
  EXPECT_EQ(marks[0].x0, 348);
  EXPECT_EQ(marks[0].y0, 228);
  EXPECT_EQ(marks[0].colour, 0x0000FFu);
  EXPECT_EQ(marks[2].x0, 347);
  EXPECT_EQ(marks[2].y0, 232);
  EXPECT_EQ(marks[2].colour, 0x0000FFu);
}

TEST_F(GraphDrawing, PointSetAfterTheFirstCurveIsBlueWithCrosses) {
  RunProgram(
      "defvect v\n:size 1\n:0.5\n"
      "graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq 1\n:xy v,v\nstop\n");
  const auto& lines = recorder.canvas.lines;
  ASSERT_GE(lines.size(), 2u);
  const auto& second = lines[lines.size() - 1];
  const auto& first = lines[lines.size() - 2];
  EXPECT_EQ(first.x0, 348);
  EXPECT_EQ(first.y0, 228);
  EXPECT_EQ(first.x1, 356);
  EXPECT_EQ(first.y1, 236);
  EXPECT_EQ(second.x0, 356);
  EXPECT_EQ(second.y0, 228);
  EXPECT_EQ(first.colour, 0x0000FFu);
  EXPECT_EQ(second.colour, 0x0000FFu);
}

TEST_F(GraphDrawing, MatrixMeshCounts) {
  struct Case {
    const char* style;
    std::size_t lines;
  } const kCases[] = {
      {":nohide", 3 * 3 + 4 * 2},  // 3 curves of 3 segments, 4 of 2
      {":hide", 3 * 3},            // at most: hidden segments are left out
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.style);
    RunProgram(std::string("makemat m\n:rows 3\n:cols 4\ngraph3d\n:matrix m\n") + c.style +
               "\n:z1 -1\n:z2 1\n:ax pi/3\n:ay -pi/12\n:az pi/2\nstop\n");
    EXPECT_EQ(errnum, 7u);
    EXPECT_EQ(recorder.canvas.lines.size(), c.lines);
  }
}

TEST_F(GraphDrawing, FunctionMeshCounts) {
  struct Case {
    const char* style;
    std::size_t lines;
  } const kCases[] = {
      {":nohide", 2 * 31 * 60},
      {":hide", 31 * 500},  // each curve a rising line in its own columns: nothing hidden
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.style);
    RunProgram(std::string("graph3d\n:eq 0\n") + c.style +
               "\n:x1 0\n:x2 1\n:y1 0\n:y2 1\n:z1 0\n:z2 1\n:x x\n:y y\n"
               ":ax 0\n:ay pi/2\n:az pi/4\nstop\n");
    EXPECT_EQ(errnum, 7u);
    EXPECT_EQ(recorder.canvas.lines.size(), c.lines);
  }
}

TEST_F(GraphDrawing, TooNarrowAWindowIsAnErrorWithNothingDrawn) {
  recorder.width = 239;
  RunProgram("graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq x\n");
  EXPECT_EQ(errnum, 64u);
  EXPECT_EQ(errline, 8u);
  EXPECT_EQ(recorder.waits, 0);
  EXPECT_EQ(recorder.canvas.clears, 0);
  EXPECT_TRUE(recorder.canvas.lines.empty());
}

}  // namespace
