// Painting the editor with Qt, and the choice of the editor font.
#include "platform/qt/image_surface.h"

#include <QFontDatabase>

ImageSurface::ImageSurface(QPainter& painter, const QFont& font, QSize client)
    : m_painter(painter), m_metrics(font), m_client(client) {
  m_painter.setFont(font);
}

int ImageSurface::fontHeight() const { return m_metrics.ascent() + m_metrics.descent(); }
int ImageSurface::externalLeading() const { return std::max(0, m_metrics.leading()); }
int ImageSurface::averageCharWidth() const {
  return std::max(1, m_metrics.horizontalAdvance(QLatin1Char('M')));
}

void ImageSurface::fillRect(int left, int top, int right, int bottom, Rgb colour) {
  if (right <= left || bottom <= top) return;
  m_painter.fillRect(QRect(left, top, right - left, bottom - top), QColor::fromRgb(colour));
}

// One character per cell, so columns stay on the caret's grid whatever the
// font's fractional advance.
void ImageSurface::drawText(int x, int y, std::string_view text, Rgb colour) {
  m_painter.setPen(QColor::fromRgb(colour));
  int cell = averageCharWidth();
  int baseline = y + m_metrics.ascent();
  int right = m_client.width();
  for (std::size_t i = 0; i < text.size(); i++) {
    int cx = x + static_cast<int>(i) * cell;
    if (cx > right) break;
    char c = text[i];
    if (c == ' ') continue;
    m_painter.drawText(QPoint(cx, baseline), QString(QChar::fromLatin1(c)));
  }
}

QString EditorFace() {
  static const QString face = [] {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Courier New", "Liberation Mono"})
      if (families.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  }();
  return face;
}

QFont EditorFont(int cellHeight) {
  QFont font(EditorFace());
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setWeight(QFont::Normal);
  font.setPixelSize(cellHeight);
  // A cell height, as the size is given, includes the internal leading.
  auto cellOf = [&font](int pixels) {
    font.setPixelSize(pixels);
    QFontMetrics m(font);
    return m.ascent() + m.descent();
  };
  int cell = cellOf(cellHeight);
  if (cell <= cellHeight) return font;
  // The largest size whose cell fits, starting from the proportional guess.
  int pixels = std::max(1, cellHeight * cellHeight / cell);
  constexpr int kMaxSteps = 8;
  for (int i = 0; i < kMaxSteps && cellOf(pixels + 1) <= cellHeight; i++) pixels++;
  font.setPixelSize(pixels);
  return font;
}
