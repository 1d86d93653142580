// The graph3d statement: a surface z = f(x, y), or a matrix's elements as
// heights, drawn as a wire mesh in parallel projection, optionally with
// hidden parts suppressed.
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
#include "graphs/surface_view.h"
#include "numlib/statement_stop.h"

namespace {

constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;

// Mesh counts of a function surface: curves per family and segments per
// curve, finer along the curves when hidden parts are suppressed.
constexpr int kFunctionCurves = 30;          // steps between the 31 curves
constexpr int kFunctionSegments = 60;        // ":nohide"
constexpr int kFunctionHiddenSegments = 500; // ":hide"

// The surface and how to sample it.
struct Surface {
  bool matrixMode = false;
  std::string expression;   // function mode
  std::string xname, yname;
  const VarStruct* matrix = nullptr;

  // Height at (x, y). Function mode sets the y variable, and the x variable
  // too when setX (the first point of a curve of constant x, every point of a
  // curve of constant y).
  double height(double x, double y, bool setX, bool setY) const {
    if (matrixMode) return GetMat(matrix, TruncIndex(x), TruncIndex(y));
    if (setX) SetSimpleVar(xname, x);
    if (setY) SetSimpleVar(yname, y);
    double z = 0;
    Evaluate(expression.c_str(), z);
    return z;
  }
};

// Reads the two lines of one range; the range must not be empty.
bool readRange(const char* lowKey, const char* highKey, double& low, double& high) {
  if (!ReadKeyValue(lowKey, low) || !ReadKeyValue(highKey, high)) return false;
  if (!UsableRange(low, high)) {
    RaiseError(kErrGraphRange);
    return false;
  }
  return true;
}

// Looks up the matrix of a matrix surface and takes the x and y ranges from
// its shape. Each direction needs two rows or columns: its step is 1 over a
// range from 1 to the count.
bool findMatrix(const std::string& name, Surface& s, SurfaceView& v) {
  s.matrix = FindVect(name);
  if (!s.matrix) return false;
  if (s.matrix->rsize < 2 || s.matrix->csize < 2) {
    RaiseError(kErrGraphMatrix);
    return false;
  }
  v.x1 = 1;
  v.x2 = s.matrix->rsize;
  v.y1 = 1;
  v.y2 = s.matrix->csize;
  return true;
}

// One family of curves: `curves` + 1 curves a fixed step apart across the
// first coordinate, each of `segments` segments along the second. alongY
// says whether the curves run along y (curves of constant x) or along x.
// Each point is a step of the run; a stop request ends the family there.
void drawFamily(ClippedPath& path, Horizon* horizon, const Surface& s, const SurfaceView& v,
                bool alongY, int curves, int segments) {
  double acrossLow = alongY ? v.x1 : v.y1, acrossHigh = alongY ? v.x2 : v.y2;
  double alongLow = alongY ? v.y1 : v.x1, alongHigh = alongY ? v.y2 : v.x2;
  double acrossStep = s.matrixMode ? 1 : (acrossHigh - acrossLow) / curves;
  double alongStep = s.matrixMode ? 1 : (alongHigh - alongLow) / segments;
  for (int i = 0; i <= curves; i++) {
    double across = acrossLow + i * acrossStep;
    double along = alongLow;
    auto point = [&](bool first) {
      double x = alongY ? across : along, y = alongY ? along : across;
      double z = s.height(x, y, first || !alongY, first || alongY);
      return Project(v, x, y, z);
    };
    if (PollRun()) return;
    Projected p = point(true);
    path.moveTo(p.sx, p.sy);
    for (int k = 0; k < segments; k++) {
      if (PollRun()) return;
      along += alongStep;
      p = point(false);
      if (horizon)
        horizon->CLine(path, p.sx, p.sy);
      else
        path.lineTo(p.sx, p.sy);
    }
  }
}

}  // namespace

// Stopped while drawing, the graph ends at once without its wait, as graphxy does.
void graph3d() {
  StatementStop stop;
  GraphScope scope;
  if (scope.refused()) return;

  Surface s;
  SurfaceView v;
  std::string matrixName;
  // The first two lines each take one of two keys, so they are tested here.
  MoveOn();
  if (firstpart(etext, ":eq ")) {
    s.expression = etext + 4;
  } else if (firstpart(etext, ":matrix ")) {
    s.matrixMode = true;
    matrixName = GetName(etext + 8);
    if (!findMatrix(matrixName, s, v)) return;
  } else {
    RaiseError(kErrParameterLine);
    return;
  }
  MoveOn();
  bool hide = firstpart(etext, ":hide");
  if (!hide && !hasfirst(etext, ":nohide")) return;
  if (!s.matrixMode) {
    if (!readRange(":x1 ", ":x2 ", v.x1, v.x2)) return;
    if (!readRange(":y1 ", ":y2 ", v.y1, v.y2)) return;
  }
  if (!readRange(":z1 ", ":z2 ", v.z1, v.z2)) return;
  if (!s.matrixMode) {
    if (!ReadKeyName(":x ", s.xname)) return;
    if (!ReadKeyName(":y ", s.yname)) return;
  }
  if (!ReadKeyValue(":ax ", v.ax) || !ReadKeyValue(":ay ", v.ay) || !ReadKeyValue(":az ", v.az))
    return;
  // The runner stays on the last line of the block.
  if (ProjectionIsFlat(v)) {
    RaiseError(kErrGraphFlat);
    return;
  }
  // The expressions read since may have called a subroutine that changed or
  // cleared the variables.
  if (s.matrixMode && !findMatrix(matrixName, s, v)) return;
  Sort(v.x1, v.x2);
  Sort(v.y1, v.y2);
  Sort(v.z1, v.z2);

  AppLine(OutStatus, "Doing graph3d.");
  Canvas& canvas = host().beginGraph();
  v.right = canvas.clientWidth();
  v.bottom = canvas.clientHeight();
  canvas.clear(kWhite);
  canvas.setPen(kBlack, PenStyle::Solid, 1);
  ClippedPath path(canvas);
  Horizon horizon(v.right, v.bottom);

  int rows = s.matrixMode ? static_cast<int>(s.matrix->rsize) - 1 : kFunctionCurves;
  int columns = s.matrixMode ? static_cast<int>(s.matrix->csize) - 1 : kFunctionCurves;
  if (hide) {
    int segments = s.matrixMode ? columns : kFunctionHiddenSegments;
    drawFamily(path, &horizon, s, v, true, rows, segments);
  } else {
    drawFamily(path, nullptr, s, v, true, rows, s.matrixMode ? columns : kFunctionSegments);
    horizon.reset();
    drawFamily(path, nullptr, s, v, false, columns, s.matrixMode ? rows : kFunctionSegments);
  }
  if (stop.stopped()) return;
  host().graphWait();
}
