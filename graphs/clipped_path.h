// Lines in real pixel coordinates onto a Canvas: huge values are clipped to a
// border around the client area, and points that are not numbers are skipped.
#pragma once

#include "engine/host.h"

// How far outside the client area lines are still drawn exactly, in pixels.
// Every coordinate handed to the canvas lies within this border.
inline constexpr double kClipBorder = 1024;

// Clips the segment (x0, y0)-(x1, y1) to [left, right] x [top, bottom].
// Returns false when nothing of it lies inside or an end is not finite.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top,
                 double right, double bottom);

// A pen that remembers its position as real pixels. moveTo and lineTo take
// values that are whole numbers already (the graphs truncate them); a lineTo
// from or to a point that is not finite draws nothing.
class ClippedPath {
 public:
  explicit ClippedPath(Canvas& canvas);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void line(double x0, double y0, double x1, double y1);
  // Whether a figure reaching `reach` pixels around (x, y) may show at all.
  bool nearArea(double x, double y, double reach) const;

 private:
  Canvas& m_canvas;
  double m_left, m_top, m_right, m_bottom;
  double m_x = 0, m_y = 0;
};
