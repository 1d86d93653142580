// The graph canvas over QPainter.
#include "platform/qt/painter_canvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <string_view>

#include "engine/file_replace.h"

namespace {

// Coordinates are clamped to this magnitude before they reach the painter,
// whose fixed-point arithmetic misbehaves far beyond the picture.
constexpr int kCoordinateLimit = 1 << 20;

int limit(int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

QColor toColour(Rgb rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Qt::PenStyle toQtStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Solid:
      return Qt::SolidLine;
    case PenStyle::Dash:
      return Qt::DashLine;
    case PenStyle::Dot:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::Null:
      return Qt::NoPen;
  }
  return Qt::SolidLine;
}

// The rectangle whose 1 pixel outline runs through left..right, top..bottom.
QRect outlineRect(int left, int top, int right, int bottom) {
  left = limit(left);
  top = limit(top);
  right = limit(right);
  bottom = limit(bottom);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace

PainterCanvas::PainterCanvas(int width, int height, const QFont& font, int textWidth,
                             int textHeight, double devicePixelRatio)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_ratio(std::max(devicePixelRatio, 1.0)),
      m_image(static_cast<int>(m_width * m_ratio), static_cast<int>(m_height * m_ratio),
              QImage::Format_RGB32),
      m_font(font),
      m_textWidth(textWidth),
      m_textHeight(textHeight),
      m_pen(QColor(0, 0, 0)),
      m_brush(255, 255, 255),
      m_textColour(0, 0, 0) {
  m_image.setDevicePixelRatio(m_ratio);
  m_image.fill(Qt::white);
  m_pen.setWidthF(m_ratio);
  m_pen.setCosmetic(true);
}

PainterCanvas::~PainterCanvas() = default;

QFont PainterCanvas::defaultFont() {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(14);
  return font;
}

const QImage& PainterCanvas::image() {
  if (m_painter) {
    m_painter->end();
    m_painter.reset();
  }
  return m_image;
}

// The picture is encoded in memory and written whole through a fresh file
// beside the target, so a full disk or a killed write never leaves a cut-off
// picture, and every failure is reported.
bool PainterCanvas::savePng(const std::string& path, std::string& reason) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image().save(&buffer, "PNG")) {
    reason = "the picture could not be encoded";
    return false;
  }
  buffer.close();
  ReplaceResult result =
      ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  reason = result.reason;
  return result.ok();
}

QPainter& PainterCanvas::painter() {
  if (!m_painter) {
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setFont(m_font);
  }
  return *m_painter;
}

void PainterCanvas::applyFigureState() {
  QPainter& p = painter();
  p.setPen(m_pen);
  if (m_hollow)
    p.setBrush(Qt::NoBrush);
  else
    p.setBrush(m_brush);
}

void PainterCanvas::clear(Rgb colour) {
  painter().fillRect(QRect(0, 0, m_width, m_height), toColour(colour));
}

void PainterCanvas::setPen(Rgb colour, PenStyle style, int width) {
  m_pen = QPen(toColour(colour));
  m_pen.setStyle(toQtStyle(style));
  // Cosmetic widths count device pixels: a pixel wide is the ratio's worth.
  m_pen.setWidthF(std::clamp(width, 1, 64) * m_ratio);
  m_pen.setCosmetic(true);
}

void PainterCanvas::setBrush(Rgb colour, bool hollow) {
  m_brush = toColour(colour);
  m_hollow = hollow;
}

void PainterCanvas::setTextColour(Rgb colour) { m_textColour = toColour(colour); }

void PainterCanvas::moveTo(int x, int y) {
  m_x = limit(x);
  m_y = limit(y);
}

void PainterCanvas::lineTo(int x, int y) {
  x = limit(x);
  y = limit(y);
  QPainter& p = painter();
  p.setPen(m_pen);
  p.drawLine(m_x, m_y, x, y);
  m_x = x;
  m_y = y;
}

void PainterCanvas::rectangle(int left, int top, int right, int bottom) {
  applyFigureState();
  painter().drawRect(outlineRect(left, top, right, bottom));
}

void PainterCanvas::ellipse(int left, int top, int right, int bottom) {
  applyFigureState();
  painter().drawEllipse(outlineRect(left, top, right, bottom));
}

void PainterCanvas::setPixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  QPainter& p = painter();
  if (m_ratio == 1) {
    p.setPen(QPen(toColour(colour), 1));
    p.drawPoint(x, y);
  } else {
    p.fillRect(QRect(x, y, 1, 1), toColour(colour));
  }
}

void PainterCanvas::text(int x, int y, const std::string& s, bool vertical) {
  if (s.empty()) return;
  x = limit(x);
  y = limit(y);
  QPainter& p = painter();
  p.setPen(m_textColour);
  QFontMetrics metrics(m_font);
  // Glyphs stand on a baseline that centres the font's own height in the cell.
  int baseline = (m_textHeight - metrics.height()) / 2 + metrics.ascent();
  const long long cell = std::max(m_textWidth, 1);
  // Only the cells that can show on the picture are drawn: cell i starts at
  // x + i * cell (across) or y - i * cell (upwards).
  long long first, last;
  if (vertical) {
    first = (y - m_height - 2 * cell) / cell;
    last = (y + 2 * cell) / cell;
  } else {
    first = (-x - 2 * cell) / cell;
    last = (m_width + cell - x) / cell;
  }
  first = std::max(first, 0LL);
  last = std::min(last, static_cast<long long>(s.size()) - 1);
  p.save();
  p.translate(x, y);
  if (vertical) p.rotate(-90);
  for (long long i = first; i <= last; i++) {
    char c = s[static_cast<std::size_t>(i)];
    if (c == ' ') continue;
    p.drawText(static_cast<int>(i * cell), baseline, QString::fromLatin1(&c, 1));
  }
  p.restore();
}
