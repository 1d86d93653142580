// The graphxy statement: a framed, gridded two-dimensional graph of curves of
// expressions and of point sets from pairs of vectors.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/host.h"
#include "engine/line_scan.h"
#include "engine/param_block.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "graphs/clipped_path.h"
#include "graphs/graph_scope.h"
#include "graphs/plot_frame.h"
#include "graphs/statements.h"
#include "numlib/statement_stop.h"

namespace {

constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;

// Pen colours by the number of ":eq " lines read so far (index 0 to 5, the
// last for five or more). ORDER MATTERS.
constexpr Rgb kCurveColours[] = {
    0x0000FF,  // 0: blue
    0x0000FF,  // 1: blue
    0xFF0000,  // 2: red
    0x00FF00,  // 3: green
    0xFF00FF,  // 4: magenta
    0x804000,  // 5 or more: brown
};

// Markers by the number of point-set lines read so far, the current one included.
enum class Marker { Cross, Plus, Square, Circle };

Marker markerFor(int pointSets) {
  if (pointSets <= 1) return Marker::Cross;
  if (pointSets == 2) return Marker::Plus;
  if (pointSets == 3) return Marker::Square;
  return Marker::Circle;
}

// The farthest a marker reaches from its point, in pixels.
constexpr double kMarkerReach = 5;

enum class DataKind { None, Equation, Points, JoinedPoints };

struct DataLine {
  DataKind kind = DataKind::None;
  std::string expression;  // of an ":eq " line
  std::string xname, yname;
};

// DataLine -> ":eq " expression | ":xy " X [ "," Y ] | ":xyl " X [ "," Y ]
// Blanks are allowed around the names; a missing Y stays empty.
DataLine parseDataLine(const char* text) {
  DataLine line;
  const char* names = nullptr;
  if (firstpart(text, ":eq ")) {
    line.kind = DataKind::Equation;
    line.expression = text + 4;
    return line;
  }
  if (firstpart(text, ":xy ")) {
    line.kind = DataKind::Points;
    names = text + 4;
  } else if (firstpart(text, ":xyl ")) {
    line.kind = DataKind::JoinedPoints;
    names = text + 5;
  } else {
    return line;
  }
  line.xname = GetName(names);
  const char* comma = std::strchr(names, ',');
  if (comma) line.yname = GetName(comma + 1);
  return line;
}

// Keeps a coordinate computed from user-sized text well inside int.
int toCoordinate(long long v) {
  constexpr long long kLimit = 1 << 30;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

std::string formatLabel(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%4g", value);
  return text;
}

void drawTitles(Canvas& canvas, const PlotFrame& f, const std::string& title,
                const std::string& xtitle, const std::string& ytitle) {
  canvas.setTextColour(kBlack);
  auto centred = [&](const std::string& s) {
    long long x = f.sleft + (f.right - f.sleft - f.sright) / 2 -
                  static_cast<long long>(s.size()) * (f.tw / 2);
    return toCoordinate(x);
  };
  if (!title.empty()) canvas.text(centred(title), f.th / 2, title);
  // The x title sits on the last whole text row, just below the x labels, so
  // that it is not cut by the bottom of the client area.
  if (!xtitle.empty()) canvas.text(centred(xtitle), f.bottom - f.th, xtitle);
  // The y title: one character per row in the right margin, centred on the plot.
  long long length = static_cast<long long>(ytitle.size());
  long long top = f.stop + (f.bottom - f.stop - f.sbottom) / 2 - (length / 2) * f.th;
  for (long long i = 0; i < length; i++) {
    long long y = top + i * f.th;
    if (y + f.th < 0) continue;
    if (y > f.bottom) break;
    canvas.text(f.right - f.tw, static_cast<int>(y), std::string(1, ytitle[i]));
  }
}

void drawFrameAndGrid(Canvas& canvas, const PlotFrame& f) {
  canvas.setPen(kBlack, PenStyle::Solid, 1);
  canvas.setBrush(kWhite, false);
  canvas.setTextColour(kBlack);
  int plotRight = f.right - f.sright, plotBottom = f.bottom - f.sbottom;
  canvas.rectangle(f.sleft, f.stop, plotRight, plotBottom);
  for (int i = 0; i <= f.intervals; i++) {
    double share = static_cast<double>(i) / f.intervals;
    std::string label = formatLabel(f.xl + share * (f.xr - f.xl));
    int p = f.gridColumn(i);
    // Centred on its line, but never reaching the right edge, where the last
    // label would be cut: it ends a quarter of a character short of it.
    int width = static_cast<int>(label.size()) * f.tw;
    int x = std::min(p - static_cast<int>(label.size()) * (f.tw / 2), f.right - width - f.tw / 4);
    canvas.text(x, f.bottom - 2 * f.th, label);
    canvas.moveTo(p, f.stop);
    canvas.lineTo(p, plotBottom);

    label = formatLabel(f.yl + share * (f.yh - f.yl));
    int q = f.gridRow(i);
    canvas.text(1, q - f.th / 2, label);
    canvas.moveTo(f.sleft, q);
    canvas.lineTo(plotRight, q);
  }
}

// Each point is a step of the run; a stop request ends the curve there.
void drawCurve(ClippedPath& path, const PlotFrame& f, const std::string& vary,
               const std::string& expression, int step) {
  double previous = 0;
  for (int j = f.sleft; j < f.right - f.sright; j += step) {
    if (PollRun()) return;
    double x = f.xl + static_cast<double>(j - f.sleft) / f.width * (f.xr - f.xl);
    SetSimpleVar(vary, x);
    double y = 0;
    Evaluate(expression.c_str(), y);
    if (j > f.sleft) path.line(j - step, f.yPixel(previous), j, f.yPixel(y));
    previous = y;
  }
}

void drawMarker(Canvas& canvas, ClippedPath& path, Marker marker, double x, double y) {
  if (!path.nearArea(x, y, kMarkerReach)) return;
  int px = static_cast<int>(x), py = static_cast<int>(y);
  switch (marker) {
    case Marker::Cross:
      canvas.moveTo(px - 4, py - 4);
      canvas.lineTo(px + 4, py + 4);
      canvas.moveTo(px + 4, py - 4);
      canvas.lineTo(px - 4, py + 4);
      break;
    case Marker::Plus:
      canvas.moveTo(px - 5, py);
      canvas.lineTo(px + 5, py);
      canvas.moveTo(px, py - 5);
      canvas.lineTo(px, py + 5);
      break;
    case Marker::Square:
      canvas.rectangle(px - 4, py - 4, px + 4, py + 4);
      break;
    case Marker::Circle:
      canvas.ellipse(px - 4, py - 4, px + 4, py + 4);
      break;
  }
}

// A missing X draws nothing; a missing Y is replaced by X. Both leave error 6,
// a Y shorter than X error 13 (its missing values count as 0). Each point is
// a step of the run; a stop request ends the set there.
void drawPointSet(Canvas& canvas, ClippedPath& path, const PlotFrame& f, const DataLine& line,
                  Marker marker) {
  VarStruct* xs = FindVect(line.xname);
  VarStruct* ys = FindVect(line.yname);
  if (!xs) return;
  if (!ys) ys = xs;
  canvas.setBrush(kWhite, false);
  double previousX = 0, previousY = 0;
  for (long i = 1; i <= static_cast<long>(xs->rsize); i++) {
    if (PollRun()) return;
    double x = f.xPixel(GetVect(xs, i));
    double y = f.yPixel(GetVect(ys, i));
    if (line.kind == DataKind::JoinedPoints && i > 1) path.line(previousX, previousY, x, y);
    drawMarker(canvas, path, marker, x, y);
    previousX = x;
    previousY = y;
  }
}

// Reads a range key's expression; false when the key is missing or the
// evaluation failed (the error is set).
bool readRangeLine(const char* key, double& value) {
  if (!hasfirst(etext, key)) return false;
  Evaluate(etext + std::strlen(key), value);
  return errnum == 0;
}

}  // namespace

// Stopped while drawing, the graph ends at once without its wait: the run is
// over, as after an error found once the graph had begun.
void graphxy() {
  StatementStop stop;
  GraphScope scope;
  if (scope.refused()) return;

  std::string title, xtitle, ytitle;
  MoveOn();
  if (firstpart(etext, ":title ")) {
    title = etext + 7;
    MoveOn();
  }
  if (firstpart(etext, ":xtitle ")) {
    xtitle = etext + 8;
    MoveOn();
  }
  if (firstpart(etext, ":ytitle ")) {
    ytitle = etext + 8;
    MoveOn();
  }
  if (!hasfirst(etext, ":vary ")) return;
  std::string vary = GetName(etext + 6);
  MoveOn();

  double xl = 0, xr = 0, yl = 0, yh = 0;
  if (!readRangeLine(":xl ", xl)) return;
  MoveOn();
  if (!readRangeLine(":xr ", xr)) return;
  if (!UsableRange(xl, xr)) {
    RaiseError(kErrGraphRange);
    return;
  }
  MoveOn();
  if (!readRangeLine(":yl ", yl)) return;
  MoveOn();
  if (!readRangeLine(":yh ", yh)) return;
  if (!UsableRange(yl, yh)) {
    RaiseError(kErrGraphRange);
    return;
  }
  MoveOn();

  // The detail line is consumed whatever it holds.
  int step = firstpart(etext, ":quick") ? 10 : 2;
  AppLine(OutStatus, "(Performing 'graphxy')");
  MoveOn();
  DataLine line = parseDataLine(etext);
  if (line.kind == DataKind::None) {
    RaiseError(kErrParameterLine);
    return;
  }
  int equations = 0, pointSets = 0;
  auto count = [&] { (line.kind == DataKind::Equation ? equations : pointSets)++; };
  count();

  Canvas& canvas = host().beginGraph();
  PlotFrame f = MakePlotFrame(canvas.clientWidth(), canvas.clientHeight(), canvas.textWidth(),
                              canvas.textHeight(), xl, xr, yl, yh);
  if (f.intervals <= 0 || f.height <= 0) {
    RaiseError(kErrGraphArea);
    return;
  }

  canvas.clear(kWhite);
  drawTitles(canvas, f, title, xtitle, ytitle);
  drawFrameAndGrid(canvas, f);

  ClippedPath path(canvas);
  for (;;) {
    canvas.setPen(kCurveColours[std::min(equations, 5)], PenStyle::Solid, 1);
    if (line.kind == DataKind::Equation)
      drawCurve(path, f, vary, line.expression, step);
    else
      drawPointSet(canvas, path, f, line, markerFor(pointSets));
    if (stop.stopped()) return;
    // At the program's last line the cursor stays on the block.
    if (!MoveOn()) break;
    line = parseDataLine(etext);
    if (line.kind == DataKind::None) {
      MoveBack();
      break;
    }
    count();
  }
  canvas.setPen(kBlack, PenStyle::Solid, 1);
  host().graphWait();
}
