// The view of a three-dimensional surface: the parallel projection of graph3d
// and the floating horizon that hides what lies behind drawn parts.
#pragma once

#include <vector>

#include "graphs/clipped_path.h"

// Exchanges a and b when a is greater.
void Sort(double& a, double& b);

// The box x1..x2, y1..y2, z1..z2 (each in order, none empty), the screen
// directions of the three axes in radians and the client area's right and
// bottom.
struct SurfaceView {
  double x1 = 0, x2 = 1, y1 = 0, y2 = 1, z1 = 0, z2 = 1;
  double ax = 0, ay = 0, az = 0;
  int right = 0, bottom = 0;
};

// The sums Sc = cos ax + cos ay + cos az and Ss = sin ax + sin ay + sin az
// that scale the picture.
double CosineSum(const SurfaceView& view);
double SineSum(const SurfaceView& view);
// Whether Sc or Ss fails as a divisor: not finite, or 0 up to rounding.
bool ProjectionIsFlat(const SurfaceView& view);

struct Projected {
  double px = 0, py = 0;  // the point on the projection plane
  double sx = 0, sy = 0;  // its pixel, truncated (floor), kept as doubles
};

// Normalises (x, y, z) to the unit cube of the view and projects it.
Projected Project(const SurfaceView& view, double x, double y, double z);

// The floating horizon: per pixel column 0 to right, the topmost (`ll`) and
// bottommost (`hh`) y drawn so far.
class Horizon {
 public:
  Horizon(int right, int bottom);
  // ll = bottom and hh = 0 in every column.
  void reset();
  // CLine: draws from the path's position to (sx, sy) unless the point lies
  // strictly between what has been drawn in its column; then it only moves
  // there. A drawn point widens its column's horizon. Outside columns 0 to
  // right the line is always drawn.
  void CLine(ClippedPath& path, double sx, double sy);

 private:
  int m_right, m_bottom;
  std::vector<double> m_ll, m_hh;
};
