// The editor's drawing surface over a QPainter on the client-area picture.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "app/frame_window.h"

class ImageSurface final : public EditorSurface {
 public:
  ImageSurface(QPainter& painter, const QFont& font, QSize client);

  int clientWidth() const override { return m_client.width(); }
  int clientHeight() const override { return m_client.height(); }
  int fontHeight() const override;
  int externalLeading() const override;
  int averageCharWidth() const override;
  void fillRect(int left, int top, int right, int bottom, Rgb colour) override;
  void drawText(int x, int y, std::string_view text, Rgb colour) override;

 private:
  QPainter& m_painter;
  QFontMetrics m_metrics;
  QSize m_client;
};

// The editor font for a cell height in pixels: "Courier New", else the
// metric-compatible Liberation Mono, else the system's fixed-pitch font.
QFont EditorFont(int cellHeight);
// The face EditorFont uses on this machine.
QString EditorFace();
