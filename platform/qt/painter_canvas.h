// A graph canvas over QPainter, drawing on a picture of its own. The window
// shows the picture; batch mode writes it as a PNG file, or as an SVG or PDF
// drawing: every figure drawn is also kept, and drawn again by the same code
// on the vector device, in pixel units of the picture. Needs a
// QGuiApplication to exist (fonts).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graph_picture.h"

class QPainter;

class PainterCanvas final : public GraphPicture {
 public:
  // A white picture of width x height pixels. The graph code sees textWidth
  // and textHeight as the default font's metrics; text is laid out in cells of
  // that size, one per character, whatever the font's own widths. With a
  // device pixel ratio above 1 (a HiDPI screen) the picture holds that many
  // device pixels per pixel and everything is drawn at that resolution.
  PainterCanvas(int width, int height, const QFont& font, int textWidth, int textHeight,
                double devicePixelRatio = 1);
  ~PainterCanvas() override;
  PainterCanvas(const PainterCanvas&) = delete;
  PainterCanvas& operator=(const PainterCanvas&) = delete;

  // The default font of graphs: Liberation Mono at 14 pixels, whose cells are
  // 8 x 16 pixels (the metrics to pass with it).
  static QFont defaultFont();
  static constexpr int kDefaultTextWidth = 8;
  static constexpr int kDefaultTextHeight = 16;

  // Ends any painting in progress and returns the picture.
  const QImage& image();
  // PNG from the picture; SVG and PDF drawn anew from the figures kept.
  bool save(const std::string& path, GraphFormat format, std::string& reason) override;

  // Figures kept for the vector formats; past this many a graph is drawn
  // (and saved as PNG) as usual, but not kept for SVG and PDF.
  static constexpr std::size_t kMaxFigures = std::size_t{1} << 21;
  // Draws every figure drawn so far on `painter`, whose device measures this
  // canvas's width x height in its units (an SVG or PDF page). False when
  // the figures were too many to keep.
  bool drawFigures(QPainter& painter) const;

  int clientWidth() const override { return m_width; }
  int clientHeight() const override { return m_height; }
  int textWidth() const override { return m_textWidth; }
  int textHeight() const override { return m_textHeight; }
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
  // The painter, begun on first use after construction or image().
  QPainter& painter();
  // One call of the canvas, as kept: what it does and its arguments.
  enum class Op : std::uint8_t { Clear, Pen, Brush, TextColour, Move, Line, Rectangle, Ellipse, Pixel, Text };
  struct Figure {
    Op op;
    std::uint8_t flag;  // Pen: the style; Brush: hollow; Text: vertical
    int a, b, c, d;     // coordinates; Pen: the width in c; Text: the text's index in c
    Rgb colour;
  };
  // What the figures drawn so far have set.
  struct State {
    QPen pen;
    QColor brush{255, 255, 255};
    bool hollow = false;
    QColor text{0, 0, 0};
    int x = 0, y = 0;  // current position
  };
  // Draws one figure on a painter: on the picture (device pixels `ratio` to a
  // pixel, without antialiasing) or on a vector device (pixel units, each
  // pixel's figures centred in its square).
  void draw(const Figure& f, QPainter& p, State& state, double ratio, bool vector) const;
  // Draws the figure on the picture and keeps it while there is room.
  void add(const Figure& f);
  // Text in cells of the text metrics, one character each.
  void drawText(QPainter& p, const QColor& colour, int x, int y, const std::string& s,
                bool vertical) const;

  int m_width, m_height;  // in pixels, not device pixels
  double m_ratio;
  QImage m_image;
  std::unique_ptr<QPainter> m_painter;
  QFont m_font;
  int m_textWidth, m_textHeight;
  State m_state;
  std::vector<Figure> m_figures;
  std::vector<std::string> m_texts;
  bool m_tooMany = false;
};
