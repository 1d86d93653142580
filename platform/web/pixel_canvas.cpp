// The graph canvas over RGBA pixels.
#include "platform/web/pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/web/web_imports.h"

namespace {

// Coordinates are clamped to this magnitude, as the painter canvas does.
constexpr long long kCoordinateLimit = 1 << 20;

long long limit(long long v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

// Dash patterns of 1 pixel pens: lengths of the drawn and skipped runs.
bool patternOn(PenStyle style, long long step) {
  switch (style) {
    case PenStyle::Solid:
      return true;
    case PenStyle::Null:
      return false;
    case PenStyle::Dash:
      return step % 6 < 4;
    case PenStyle::Dot:
      return step % 3 < 1;
    case PenStyle::DashDot:
      return step % 9 < 4 || step % 9 == 6;
  }
  return true;
}

}  // namespace

void PixelCanvas::reset(int width, int height) {
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
  m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 255);
  m_pen = 0;
  m_penStyle = PenStyle::Solid;
  m_penWidth = 1;
  m_brush = 0xFFFFFF;
  m_hollow = false;
  m_textColour = 0;
  m_x = m_y = 0;
  m_dashStep = 0;
  m_textBoxes.clear();
}

void PixelCanvas::plot(long long x, long long y, Rgb colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                               static_cast<std::size_t>(x)) * 4];
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
  p[3] = 255;
}

void PixelCanvas::blend(long long x, long long y, Rgb colour, int coverage) {
  if (coverage <= 0 || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                               static_cast<std::size_t>(x)) * 4];
  const int channels[3] = {static_cast<int>((colour >> 16) & 0xFF),
                           static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF)};
  for (int i = 0; i < 3; i++)
    p[i] = static_cast<std::uint8_t>((channels[i] * coverage + p[i] * (255 - coverage) + 127) / 255);
}

void PixelCanvas::penDot(long long x, long long y) {
  if (m_penWidth <= 1) {
    plot(x, y, m_pen);
    return;
  }
  const long long from = -(m_penWidth / 2), to = from + m_penWidth - 1;
  for (long long dy = from; dy <= to; dy++)
    for (long long dx = from; dx <= to; dx++) plot(x + dx, y + dy, m_pen);
}

void PixelCanvas::fillSpan(long long left, long long right, long long y, Rgb colour) {
  if (y < 0 || y >= m_height) return;
  left = std::max(left, 0LL);
  right = std::min(right, static_cast<long long>(m_width) - 1);
  for (long long x = left; x <= right; x++) plot(x, y, colour);
}

void PixelCanvas::clear(Rgb colour) {
  for (long long y = 0; y < m_height; y++) fillSpan(0, m_width - 1, y, colour);
}

void PixelCanvas::setPen(Rgb colour, PenStyle style, int width) {
  m_pen = colour;
  m_penStyle = style;
  m_penWidth = std::clamp(width, 1, 64);
}

void PixelCanvas::setBrush(Rgb colour, bool hollow) {
  m_brush = colour;
  m_hollow = hollow;
}

void PixelCanvas::setTextColour(Rgb colour) { m_textColour = colour; }

void PixelCanvas::moveTo(int x, int y) {
  m_x = limit(x);
  m_y = limit(y);
  m_dashStep = 0;
}

// A segment as the batch pictures' painter draws a 1 pixel pen without
// antialiasing: the segment is lengthened by half a pixel at both ends
// (square caps), and along its longer axis each pixel row (or column) whose
// middle it passes gets one pixel, where the segment crosses the row's
// middle when it climbs across the row and the row's start otherwise.
// The arithmetic is fixed point, 1/64 pixel for the ends and 1/65536 for the
// stepping, so the pixels are the picture's, not merely near them.
void PixelCanvas::lineTo(int x, int y) {
  const long long x1 = limit(x), y1 = limit(y);
  const long long x0 = m_x, y0 = m_y;
  m_x = x1;
  m_y = y1;
  if (m_penStyle == PenStyle::Null) return;
  if (x0 == x1 && y0 == y1) {
    stepPixel(x0, y0);
    return;
  }
  double ax = static_cast<double>(x0), ay = static_cast<double>(y0);
  double bx = static_cast<double>(x1), by = static_cast<double>(y1);
  if (!clipToPicture(ax, ay, bx, by)) return;
  long long fx0 = static_cast<long long>(ax * 64), fy0 = static_cast<long long>(ay * 64);
  long long fx1 = static_cast<long long>(bx * 64), fy1 = static_cast<long long>(by * 64);
  const bool steep = std::llabs(fx1 - fx0) < std::llabs(fy1 - fy0);
  // Along the longer axis u, across it v.
  long long u0 = steep ? fy0 : fx0, v0 = steep ? fx0 : fy0;
  long long u1 = steep ? fy1 : fx1, v1 = steep ? fx1 : fy1;
  if (u0 == u1) return;
  if (u0 > u1) {
    std::swap(u0, u1);
    std::swap(v0, v1);
  }
  const long long increment = ((v1 - v0) * 65536) / (u1 - u0);
  long long v = v0 * 1024;
  u0 -= 32;
  v -= increment >> 1;
  u1 += 32;
  const long long first = (u0 + 32) >> 6, end = (u1 + 32) >> 6;
  if (first == end) return;
  // The first sample: the pixel's middle when the cross axis grows, its start otherwise.
  v += (((first << 6) + (increment > 0 ? 32 : 0) - u0) * increment) >> 6;
  for (long long u = first; u < end; u++, v += increment) {
    if (steep)
      stepPixel(v >> 16, u);
    else
      stepPixel(u, v >> 16);
  }
}

// The part of a segment within a pixel of the picture, clipped as the
// painter clips; false when none of it is.
bool PixelCanvas::clipToPicture(double& x1, double& y1, double& x2, double& y2) const {
  const double xmin = -1, xmax = m_width + 1, ymin = -1, ymax = m_height + 1;
  if (x1 < xmin) {
    if (x2 <= xmin) return false;
    y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
    x1 = xmin;
  } else if (x1 > xmax) {
    if (x2 >= xmax) return false;
    y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
    x1 = xmax;
  }
  if (x2 < xmin) {
    y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
    x2 = xmin;
  } else if (x2 > xmax) {
    y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
    x2 = xmax;
  }
  if (y1 < ymin) {
    if (y2 <= ymin) return false;
    x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
    y1 = ymin;
  } else if (y1 > ymax) {
    if (y2 >= ymax) return false;
    x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
    y1 = ymax;
  }
  if (y2 < ymin) {
    x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
    y2 = ymin;
  } else if (y2 > ymax) {
    x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
    y2 = ymax;
  }
  return true;
}

// One pixel of the pen along a path, in its dash pattern.
void PixelCanvas::stepPixel(long long x, long long y) {
  if (patternOn(m_penStyle, m_dashStep)) penDot(x, y);
  m_dashStep++;
}

void PixelCanvas::rectangle(int left, int top, int right, int bottom) {
  long long l = limit(left), t = limit(top), r = limit(right), b = limit(bottom);
  if (l == r && t == b) return;  // an empty rectangle shows nothing
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (!m_hollow)
    for (long long yy = std::max(t + 1, 0LL); yy <= std::min(b - 1, m_height - 1LL); yy++)
      fillSpan(l + 1, r - 1, yy, m_brush);
  const long long savedX = m_x, savedY = m_y;
  moveTo(static_cast<int>(l), static_cast<int>(t));
  lineTo(static_cast<int>(r), static_cast<int>(t));
  lineTo(static_cast<int>(r), static_cast<int>(b));
  lineTo(static_cast<int>(l), static_cast<int>(b));
  lineTo(static_cast<int>(l), static_cast<int>(t));
  m_x = savedX;
  m_y = savedY;
}

// The ellipse inscribed in the square of pixels. With an odd number of
// pixels across and down (the markers' 9 x 9) the outline is the one of the
// batch pictures, around the middle pixel; otherwise
// each row gets the pixels whose middles lie within the ellipse through the
// outer pixels' middles, outlined at its ends. The inside is filled with the brush.
void PixelCanvas::ellipse(int left, int top, int right, int bottom) {
  long long l = limit(left), t = limit(top), r = limit(right), b = limit(bottom);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (b - t > 4 * (m_height + 2) || r - l > 4 * (m_width + 2)) return;  // far too large to show
  const std::size_t rows = static_cast<std::size_t>(b - t + 1);
  // For each row the outline's leftmost and rightmost pixel.
  std::vector<long long> from(rows, r + 1), to(rows, l - 1);
  auto mark = [&](long long x, long long y) {
    const std::size_t i = static_cast<std::size_t>(y - t);
    from[i] = std::min(from[i], x);
    to[i] = std::max(to[i], x);
  };
  if ((r - l) % 2 == 0 && (b - t) % 2 == 0) {
    const long long cx = (l + r) / 2, cy = (t + b) / 2, a = (r - l) / 2, c = (b - t) / 2;
    auto four = [&](long long x, long long y) {
      mark(cx + x, cy + y);
      mark(cx - x, cy + y);
      mark(cx + x, cy - y);
      mark(cx - x, cy - y);
    };
    // Where the outline is flatter than 45 degrees each column gets the pixel
    // nearest to it, elsewhere each row.
    const double aa = static_cast<double>(a * a), cc = static_cast<double>(c * c);
    const double diagonal = std::sqrt(aa + cc);
    for (long long x = 0; x <= a && static_cast<double>(x) <= aa / diagonal; x++)
      four(x, std::llround(static_cast<double>(c) * std::sqrt(std::max(0.0, 1 - static_cast<double>(x * x) / aa))));
    for (long long y = 0; y <= c && static_cast<double>(y) <= cc / diagonal; y++)
      four(std::llround(static_cast<double>(a) * std::sqrt(std::max(0.0, 1 - static_cast<double>(y * y) / cc))), y);
  } else {
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double a = std::max((r - l) / 2.0, 0.5), c = std::max((b - t) / 2.0, 0.5);
    for (long long yy = t; yy <= b; yy++) {
      const double v = (yy - cy) / c, w = 1 - v * v;
      const double half = w > 0 ? a * std::sqrt(w) : 0;
      long long f = static_cast<long long>(std::ceil(cx - half - 0.5));
      long long g = static_cast<long long>(std::floor(cx + half + 0.5));
      if (g < f) f = g = static_cast<long long>(std::lround(cx));
      mark(f, yy);
      mark(g, yy);
    }
  }
  for (std::size_t i = 0; i < rows; i++) {
    const long long yy = t + static_cast<long long>(i);
    if (from[i] > to[i]) continue;
    // The outline on this row runs up to where the rows above and below begin.
    const long long aboveFrom = i > 0 ? from[i - 1] : to[i] + 1;
    const long long belowFrom = i + 1 < rows ? from[i + 1] : to[i] + 1;
    const long long innerFrom = std::max(from[i] + 1, std::min(aboveFrom, belowFrom));
    const long long aboveTo = i > 0 ? to[i - 1] : from[i] - 1;
    const long long belowTo = i + 1 < rows ? to[i + 1] : from[i] - 1;
    const long long innerTo = std::min(to[i] - 1, std::max(aboveTo, belowTo));
    if (i == 0 || i + 1 == rows) {
      if (m_penStyle != PenStyle::Null)
        for (long long xx = from[i]; xx <= to[i]; xx++) penDot(xx, yy);
      continue;
    }
    if (!m_hollow && from[i] + 1 <= to[i] - 1) fillSpan(from[i] + 1, to[i] - 1, yy, m_brush);
    if (m_penStyle == PenStyle::Null) continue;
    for (long long xx = from[i]; xx < innerFrom; xx++) penDot(xx, yy);
    for (long long xx = std::max(innerTo + 1, innerFrom); xx <= to[i]; xx++) penDot(xx, yy);
  }
}

void PixelCanvas::setPixel(int x, int y, Rgb colour) { plot(x, y, colour); }

const PixelCanvas::Glyph& PixelCanvas::glyph(unsigned char c) {
  auto found = m_glyphs.find(c);
  if (found != m_glyphs.end()) return found->second;
  Glyph g(static_cast<std::size_t>(kGlyphWidth) * kGlyphHeight, 0);
  web_glyph(c, kGlyphWidth, kGlyphHeight, kGlyphMargin, kDefaultTextHeight, g.data());
  return m_glyphs.emplace(c, std::move(g)).first->second;
}

// Each character in its cell, as the painter canvas lays text out: cell i
// starts at x + i * width (across) or y - i * width (upwards, turned).
void PixelCanvas::text(int x, int y, const std::string& s, bool vertical) {
  if (s.empty()) return;
  const long long x0 = limit(x), y0 = limit(y);
  const long long cell = kDefaultTextWidth;
  const long long length = static_cast<long long>(s.size());
  if (vertical) {
    m_textBoxes.insert(m_textBoxes.end(),
                       {static_cast<int>(x0), static_cast<int>(std::max(y0 - length * cell, -kCoordinateLimit)),
                        static_cast<int>(x0 + kDefaultTextHeight), static_cast<int>(y0)});
  } else {
    m_textBoxes.insert(m_textBoxes.end(),
                       {static_cast<int>(x0), static_cast<int>(y0),
                        static_cast<int>(std::min(x0 + length * cell, kCoordinateLimit)),
                        static_cast<int>(y0 + kDefaultTextHeight)});
  }
  long long first, last;
  if (vertical) {
    first = (y0 - m_height - 2 * cell) / cell;
    last = (y0 + 2 * cell) / cell;
  } else {
    first = (-x0 - 2 * cell) / cell;
    last = (m_width + cell - x0) / cell;
  }
  first = std::max(first, 0LL);
  last = std::min(last, length - 1);
  for (long long i = first; i <= last; i++) {
    const unsigned char c = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
    if (c == ' ') continue;
    const Glyph& g = glyph(c);
    for (int gy = 0; gy < kGlyphHeight; gy++) {
      for (int gx = 0; gx < kGlyphWidth; gx++) {
        const int coverage = g[static_cast<std::size_t>(gy) * kGlyphWidth + static_cast<std::size_t>(gx)];
        if (!coverage) continue;
        // Glyph point (u, v) from the cell's top left; turned, u runs upwards.
        const long long u = i * cell + gx - kGlyphMargin, v = gy - kGlyphMargin;
        if (vertical)
          blend(x0 + v, y0 - u, m_textColour, coverage);
        else
          blend(x0 + u, y0 + v, m_textColour, coverage);
      }
    }
  }
}
