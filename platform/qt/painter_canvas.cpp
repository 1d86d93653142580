// The graph canvas over QPainter.
#include "platform/qt/painter_canvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <string_view>

#include "engine/file_replace.h"
#include "platform/qt/vector_picture.h"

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
      m_textHeight(textHeight) {
  m_image.setDevicePixelRatio(m_ratio);
  m_image.fill(Qt::white);
  m_state.pen = QPen(QColor(0, 0, 0));
  m_state.pen.setWidthF(m_ratio);
  m_state.pen.setCosmetic(true);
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
bool PainterCanvas::save(const std::string& path, GraphFormat format, std::string& reason) {
  QByteArray bytes;
  if (format == GraphFormat::Png) {
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image().save(&buffer, "PNG")) {
      reason = "the picture could not be encoded";
      return false;
    }
  } else if (!EncodeVectorPicture(*this, format, bytes, reason)) {
    return false;
  }
  ReplaceResult result =
      ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  reason = result.reason;
  return result.ok();
}

bool PainterCanvas::drawFigures(QPainter& painter) const {
  if (m_tooMany) return false;
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(m_font);
  State state;
  state.pen = QPen(QColor(0, 0, 0));
  state.pen.setWidthF(1);
  for (const Figure& f : m_figures) draw(f, painter, state, 1, true);
  return true;
}

QPainter& PainterCanvas::painter() {
  if (!m_painter) {
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setFont(m_font);
  }
  return *m_painter;
}

void PainterCanvas::add(const Figure& f) {
  draw(f, painter(), m_state, m_ratio, false);
  if (m_tooMany) return;
  if (m_figures.size() < kMaxFigures) {
    m_figures.push_back(f);
    return;
  }
  m_tooMany = true;
  std::vector<Figure>().swap(m_figures);
  std::vector<std::string>().swap(m_texts);
}

// On the picture, a figure covers the pixels right of and below its
// coordinates (Qt's rule for lines and outlines without antialiasing); on a
// vector device the same pixels are covered when lines and outlines run
// through the pixels' centres, half a unit right and down, with square caps
// that reach the outer edges of both end pixels.
void PainterCanvas::draw(const Figure& f, QPainter& p, State& state, double ratio,
                         bool vector) const {
  const double centre = 0.5;
  auto figureState = [&] {
    p.setPen(state.pen);
    if (state.hollow)
      p.setBrush(Qt::NoBrush);
    else
      p.setBrush(state.brush);
  };
  switch (f.op) {
    case Op::Clear:
      if (vector)
        p.fillRect(QRectF(0, 0, m_width, m_height), toColour(f.colour));
      else
        p.fillRect(QRect(0, 0, m_width, m_height), toColour(f.colour));
      break;
    case Op::Pen:
      state.pen = QPen(toColour(f.colour));
      state.pen.setStyle(toQtStyle(static_cast<PenStyle>(f.flag)));
      if (vector) {
        state.pen.setWidthF(f.c);
      } else {
        // Cosmetic widths count device pixels: a pixel wide is the ratio's worth.
        state.pen.setWidthF(f.c * ratio);
        state.pen.setCosmetic(true);
      }
      break;
    case Op::Brush:
      state.brush = toColour(f.colour);
      state.hollow = f.flag != 0;
      break;
    case Op::TextColour:
      state.text = toColour(f.colour);
      break;
    case Op::Move:
      state.x = f.a;
      state.y = f.b;
      break;
    case Op::Line:
      p.setPen(state.pen);
      if (vector)
        p.drawLine(QLineF(state.x + centre, state.y + centre, f.a + centre, f.b + centre));
      else
        p.drawLine(state.x, state.y, f.a, f.b);
      state.x = f.a;
      state.y = f.b;
      break;
    case Op::Rectangle:
    case Op::Ellipse: {
      figureState();
      QRect r = outlineRect(f.a, f.b, f.c, f.d);
      if (vector) {
        QRectF rf = QRectF(r).translated(centre, centre);
        if (f.op == Op::Rectangle)
          p.drawRect(rf);
        else
          p.drawEllipse(rf);
      } else if (f.op == Op::Rectangle) {
        p.drawRect(r);
      } else {
        p.drawEllipse(r);
      }
      break;
    }
    case Op::Pixel:
      if (vector) {
        p.fillRect(QRectF(f.a, f.b, 1, 1), toColour(f.colour));
      } else if (ratio == 1) {
        p.setPen(QPen(toColour(f.colour), 1));
        p.drawPoint(f.a, f.b);
      } else {
        p.fillRect(QRect(f.a, f.b, 1, 1), toColour(f.colour));
      }
      break;
    case Op::Text:
      drawText(p, state.text, f.a, f.b, m_texts[static_cast<std::size_t>(f.c)], f.flag != 0);
      break;
  }
}

void PainterCanvas::clear(Rgb colour) { add({Op::Clear, 0, 0, 0, 0, 0, colour}); }

void PainterCanvas::setPen(Rgb colour, PenStyle style, int width) {
  add({Op::Pen, static_cast<std::uint8_t>(style), 0, 0, std::clamp(width, 1, 64), 0, colour});
}

void PainterCanvas::setBrush(Rgb colour, bool hollow) {
  add({Op::Brush, static_cast<std::uint8_t>(hollow ? 1 : 0), 0, 0, 0, 0, colour});
}

void PainterCanvas::setTextColour(Rgb colour) { add({Op::TextColour, 0, 0, 0, 0, 0, colour}); }

void PainterCanvas::moveTo(int x, int y) { add({Op::Move, 0, limit(x), limit(y), 0, 0, 0}); }

void PainterCanvas::lineTo(int x, int y) { add({Op::Line, 0, limit(x), limit(y), 0, 0, 0}); }

void PainterCanvas::rectangle(int left, int top, int right, int bottom) {
  add({Op::Rectangle, 0, left, top, right, bottom, 0});
}

void PainterCanvas::ellipse(int left, int top, int right, int bottom) {
  add({Op::Ellipse, 0, left, top, right, bottom, 0});
}

void PainterCanvas::setPixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  add({Op::Pixel, 0, x, y, 0, 0, colour});
}

void PainterCanvas::text(int x, int y, const std::string& s, bool vertical) {
  if (s.empty()) return;
  x = limit(x);
  y = limit(y);
  if (m_tooMany) {
    drawText(painter(), m_state.text, x, y, s, vertical);
    return;
  }
  m_texts.push_back(s);
  add({Op::Text, static_cast<std::uint8_t>(vertical ? 1 : 0), x, y,
       static_cast<int>(m_texts.size() - 1), 0, 0});
}

void PainterCanvas::drawText(QPainter& p, const QColor& colour, int x, int y, const std::string& s,
                             bool vertical) const {
  p.setPen(colour);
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
