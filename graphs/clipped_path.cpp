// Clipping of graph lines to a border around the client area (Liang-Barsky).
#include "graphs/clipped_path.h"

#include <algorithm>
#include <cmath>

namespace {

// One edge of the clip test: p * t <= q must hold for the part kept.
bool clipEdge(double p, double q, double& t0, double& t1) {
  if (p == 0) return q >= 0;
  double t = q / p;
  if (p < 0) {
    if (t > t1) return false;
    if (t > t0) t0 = t;
  } else {
    if (t < t0) return false;
    if (t < t1) t1 = t;
  }
  return true;
}

int toDevice(double v) { return static_cast<int>(std::floor(v)); }

// Beyond this many pixels a coordinate is far: doubles still hold whole pixels.
constexpr double kFar = 1e15;

bool isFar(double x, double y) { return std::fabs(x) > kFar || std::fabs(y) > kFar; }

// Moves the far point (x, y) towards (ax, ay) until it lies kFar from it
// along the larger coordinate difference.
void pullIn(double& x, double& y, double ax, double ay) {
  double dx = x - ax, dy = y - ay;
  double scale = kFar / std::max(std::fabs(dx), std::fabs(dy));
  x = ax + dx * scale;
  y = ay + dy * scale;
}

}  // namespace

bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top,
                 double right, double bottom) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return false;
  if ((x0 < left && x1 < left) || (x0 > right && x1 > right) || (y0 < top && y1 < top) ||
      (y0 > bottom && y1 > bottom))
    return false;
  // A far end is pulled in along the segment, so that the arithmetic below
  // neither overflows nor loses whole pixels. With both ends that far away the
  // segment is skipped.
  bool far0 = isFar(x0, y0), far1 = isFar(x1, y1);
  if (far0 && far1) return false;
  if (far0) pullIn(x0, y0, x1, y1);
  if (far1) pullIn(x1, y1, x0, y0);
  double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0, t1 = 1;
  if (!clipEdge(-dx, x0 - left, t0, t1) || !clipEdge(dx, right - x0, t0, t1) ||
      !clipEdge(-dy, y0 - top, t0, t1) || !clipEdge(dy, bottom - y0, t0, t1))
    return false;
  double sx = x0, sy = y0;
  if (t1 < 1) {
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
  }
  if (t0 > 0) {
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
  }
  // Rounding can leave a clipped end a hair outside.
  x0 = std::clamp(x0, left, right);
  x1 = std::clamp(x1, left, right);
  y0 = std::clamp(y0, top, bottom);
  y1 = std::clamp(y1, top, bottom);
  return true;
}

ClippedPath::ClippedPath(Canvas& canvas)
    : m_canvas(canvas),
      m_left(-kClipBorder),
      m_top(-kClipBorder),
      m_right(canvas.clientWidth() + kClipBorder),
      m_bottom(canvas.clientHeight() + kClipBorder) {}

void ClippedPath::moveTo(double x, double y) {
  m_x = x;
  m_y = y;
}

void ClippedPath::lineTo(double x, double y) {
  double x0 = m_x, y0 = m_y, x1 = x, y1 = y;
  m_x = x;
  m_y = y;
  if (!ClipSegment(x0, y0, x1, y1, m_left, m_top, m_right, m_bottom)) return;
  m_canvas.moveTo(toDevice(x0), toDevice(y0));
  m_canvas.lineTo(toDevice(x1), toDevice(y1));
}

void ClippedPath::line(double x0, double y0, double x1, double y1) {
  moveTo(x0, y0);
  lineTo(x1, y1);
}

bool ClippedPath::nearArea(double x, double y, double reach) const {
  return std::isfinite(x) && std::isfinite(y) && x >= -reach && y >= -reach &&
         x <= m_right - kClipBorder + reach && y <= m_bottom - kClipBorder + reach;
}
