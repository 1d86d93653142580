// Screen geometry of a two-dimensional graph: margins from the default font,
// the plot rectangle, the grid count and the mapping of values to pixels.
#pragma once

struct PlotFrame {
  int right = 0, bottom = 0;  // R and B: the client area's right and bottom
  int tw = 0, th = 0;         // default font: average width, height plus leading
  int sleft = 0, sright = 0, stop = 0, sbottom = 0;
  int width = 0, height = 0;  // W and H
  int intervals = 0;          // grid intervals n, the same for both axes
  double xl = 0, xr = 0, yl = 0, yh = 0;

  // Pixel column of value x and pixel row of value y, truncated (floor) but
  // kept as doubles: values far outside the range give pixels beyond any
  // device, and NaN stays NaN.
  double xPixel(double x) const;
  double yPixel(double y) const;
  // Column of grid line i (0 to intervals) and row of grid line i; only for
  // a frame with at least one interval.
  int gridColumn(int i) const;
  int gridRow(int i) const;
  // Left end of a title of `length` characters centred over the plot.
  int centredTitleX(int length) const;
};

// The frame of a client area right x bottom with the font metrics tw, th,
// for the ranges xl..xr and yl..yh.
PlotFrame MakePlotFrame(int right, int bottom, int tw, int th, double xl, double xr, double yl,
                        double yh);

// Whether lo..hi can be a graph's range: both finite, distinct, with a
// finite difference.
bool UsableRange(double lo, double hi);
