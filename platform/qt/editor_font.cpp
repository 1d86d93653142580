// The choice of the editor font.
#include "platform/qt/editor_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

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
