// The projection of graph3d and its floating-horizon hidden-line test.
#include "graphs/surface_view.h"

#include <algorithm>
#include <cmath>

// Projects points of a box to pixels and draws only what a per-column horizon leaves visible.
// Project divides by the cosine and sine sums, so ProjectionIsFlat must be false for the view
// first. CLine tests each pixel against the points drawn since reset, so nearer parts have to be
// drawn before those they hide.
void Sort(double& a, double& b) {
  if (a > b) std::swap(a, b);
}

double CosineSum(const SurfaceView& v) { return std::cos(v.ax) + std::cos(v.ay) + std::cos(v.az); }

double SineSum(const SurfaceView& v) { return std::sin(v.ax) + std::sin(v.ay) + std::sin(v.az); }

bool ProjectionIsFlat(const SurfaceView& v) {
  // cos(pi / 2) is about 6e-17, not 0: sums this small are rounding left-overs
  // of angles whose sum is exactly 0.
  constexpr double kFlat = 1e-9;
  double sc = CosineSum(v), ss = SineSum(v);
  return !std::isfinite(sc) || !std::isfinite(ss) || std::fabs(sc) < kFlat ||
         std::fabs(ss) < kFlat;
}

Projected Project(const SurfaceView& v, double x, double y, double z) {
  double u = (x - v.x1) / (v.x2 - v.x1);
  double w = (y - v.y1) / (v.y2 - v.y1);
  double h = (z - v.z1) / (v.z2 - v.z1);
  Projected p;
  p.px = u * std::cos(v.ax) + w * std::cos(v.ay) + h * std::cos(v.az);
  p.py = u * std::sin(v.ax) + w * std::sin(v.ay) + h * std::sin(v.az);
  // The corner x1, y1, z1 lands on column 40; x2, y2, z2 has px equal to Sc and lands on right -
  // 20.
  p.sx = std::floor(p.px / CosineSum(v) * (v.right - 60) + 40);
  p.sy = std::floor(0.75 * v.bottom - p.py / SineSum(v) * v.bottom * 2 / 3);
  return p;
}

Horizon::Horizon(int right, int bottom)
    : m_right(std::max(right, 0)),
      m_bottom(bottom),
      m_ll(static_cast<std::size_t>(m_right) + 1),
      m_hh(static_cast<std::size_t>(m_right) + 1) {
  reset();
}

void Horizon::reset() {
  std::fill(m_ll.begin(), m_ll.end(), m_bottom);
  std::fill(m_hh.begin(), m_hh.end(), 0);
}

void Horizon::CLine(ClippedPath& path, double sx, double sy) {
  // Written as a negation so that a NaN column also takes this branch and is never used as an
  // index.
  if (!(sx >= 0 && sx <= m_right) || !std::isfinite(sy)) {
    path.lineTo(sx, sy);
    return;
  }
  std::size_t column = static_cast<std::size_t>(sx);
  // After reset ll is bottom and hh is 0, so with bottom not negative a column's first point is
  // drawn.
  if (m_ll[column] < sy && sy < m_hh[column]) {
    path.moveTo(sx, sy);
    return;
  }
  path.lineTo(sx, sy);
  m_ll[column] = std::min(m_ll[column], sy);
  m_hh[column] = std::max(m_hh[column], sy);
}
