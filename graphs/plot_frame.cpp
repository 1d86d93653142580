// Screen geometry of a two-dimensional graph.
#include "graphs/plot_frame.h"

#include <cmath>

// Takes the margins in font units first, then derives the plot rectangle and grid count that the
// mapping methods read. The value mappings divide by the range's difference, which UsableRange can
// test beforehand.
PlotFrame MakePlotFrame(int right, int bottom, int tw, int th, double xl, double xr, double yl,
                        double yh) {
  PlotFrame f;
  f.right = right;
  f.bottom = bottom;
  f.tw = tw;
  f.th = th;
  f.sleft = 10 * tw;
  f.sright = 2 * tw;
  f.stop = 2 * th;
  f.sbottom = 3 * th;
  f.width = right - f.sleft - f.sright;
  f.height = bottom - f.stop - f.sbottom;
  // With tw 8 and right 800, width is 704, and 704 / 72 - 1 gives 8 intervals.
  f.intervals = tw > 0 ? f.width / (9 * tw) - 1 : 0;
  f.xl = xl;
  f.xr = xr;
  f.yl = yl;
  f.yh = yh;
  return f;
}

double PlotFrame::xPixel(double x) const {
  return sleft + std::floor((x - xl) / (xr - xl) * width);
}

double PlotFrame::yPixel(double y) const {
  // Rows grow downwards, so yl lands on bottom - sbottom and yh on stop.
  return (bottom - sbottom) - std::floor((y - yl) / (yh - yl) * height);
}

int PlotFrame::gridColumn(int i) const {
  return sleft + static_cast<int>(std::floor(static_cast<double>(i) / intervals * width));
}

int PlotFrame::gridRow(int i) const {
  return (bottom - sbottom) - static_cast<int>(std::floor(static_cast<double>(i) / intervals * height));
}

int PlotFrame::centredTitleX(int length) const {
  return sleft + (right - sleft - sright) / 2 - length * (tw / 2);
}

bool UsableRange(double lo, double hi) {
  // -1e308..1e308 has finite ends, but its difference overflows to infinity.
  return std::isfinite(lo) && std::isfinite(hi) && lo != hi && std::isfinite(hi - lo);
}
