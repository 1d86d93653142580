// A graph canvas over QPainter, drawing on a picture of its own. The window
// shows the picture; batch mode writes it as a PNG file. Needs a
// QGuiApplication to exist (fonts).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <memory>
#include <string>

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
  bool savePng(const std::string& path, std::string& reason) override;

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
  // Pen and brush as the canvas state says: every figure is outlined with the
  // pen and filled with the brush.
  void applyFigureState();

  int m_width, m_height;  // in pixels, not device pixels
  double m_ratio;
  QImage m_image;
  std::unique_ptr<QPainter> m_painter;
  QFont m_font;
  int m_textWidth, m_textHeight;
  QPen m_pen;
  QColor m_brush;
  bool m_hollow = false;
  QColor m_textColour;
  int m_x = 0, m_y = 0;  // current position
};
