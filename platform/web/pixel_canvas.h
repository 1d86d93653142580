// A graph canvas over a picture of RGBA pixels in memory, drawn without
// antialiasing as the batch mode's PNG pictures are: the page shows the
// picture on an HTML canvas. Text is laid out in cells of the default font's
// metrics, one per character; the glyphs come from the page's font.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/host.h"

class PixelCanvas final : public Canvas {
 public:
  // The graph font's cell, as the batch pictures use it (Liberation Mono at 14 pixels).
  static constexpr int kDefaultTextWidth = 8;
  static constexpr int kDefaultTextHeight = 16;

  // Starts a white picture of width x height pixels.
  void reset(int width, int height);
  // The pixels, row by row from the top, 4 bytes (R, G, B, 255) each.
  const std::uint8_t* pixels() const { return m_pixels.data(); }
  // Where text was drawn: left, top, right, bottom (exclusive) of each text, in order.
  const std::vector<int>& textBoxes() const { return m_textBoxes; }

  int clientWidth() const override { return m_width; }
  int clientHeight() const override { return m_height; }
  int textWidth() const override { return kDefaultTextWidth; }
  int textHeight() const override { return kDefaultTextHeight; }
  void clear(Rgb colour) override;
  void setPen(Rgb colour, PenStyle style, int width) override;
  void setBrush(Rgb colour, bool hollow) override;
  void setTextColour(Rgb colour) override;
  void moveTo(int x, int y) override;
  void lineTo(int x, int y) override;
  void rectangle(int left, int top, int right, int bottom) override;
  void ellipse(int left, int top, int right, int bottom) override;
  void setPixel(int x, int y, Rgb colour) override;
  void text(int x, int y, const std::string& s, bool vertical = false) override;

 private:
  // A glyph's coverage: kGlyphWidth x kGlyphHeight values 0..255, the cell
  // at (kGlyphMargin, kGlyphMargin), with room for strokes past the cell.
  static constexpr int kGlyphMargin = 4;
  static constexpr int kGlyphWidth = kDefaultTextWidth + 2 * kGlyphMargin;
  static constexpr int kGlyphHeight = kDefaultTextHeight + 2 * kGlyphMargin;
  using Glyph = std::vector<std::uint8_t>;
  const Glyph& glyph(unsigned char c);

  void plot(long long x, long long y, Rgb colour);
  void blend(long long x, long long y, Rgb colour, int coverage);
  // A pen dot at (x, y): one pixel, or a square of the pen's width.
  void penDot(long long x, long long y);
  void fillSpan(long long left, long long right, long long y, Rgb colour);
  void stepPixel(long long x, long long y);
  bool clipToPicture(double& x1, double& y1, double& x2, double& y2) const;

  int m_width = 0, m_height = 0;
  std::vector<std::uint8_t> m_pixels;
  Rgb m_pen = 0;
  PenStyle m_penStyle = PenStyle::Solid;
  int m_penWidth = 1;
  Rgb m_brush = 0xFFFFFF;
  bool m_hollow = false;
  Rgb m_textColour = 0;
  long long m_x = 0, m_y = 0;
  long long m_dashStep = 0;  // pixels of the pen's pattern used so far along the path
  std::vector<int> m_textBoxes;
  std::map<unsigned char, Glyph> m_glyphs;
};
