// SVG and PDF drawings of a graph.
#include "platform/qt/vector_picture.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "platform/qt/painter_canvas.h"

namespace {

// A PDF page measures points, 72 to the inch: one point to a pixel, so a
// viewer at 72 dots per inch shows the picture's pixels.
constexpr int kPdfResolution = 72;

const char kTooMany[] = "the graph has too many figures for a vector picture";

// Draws the canvas's figures on the SVG or PDF device.
bool drawOn(QPaintDevice& device, const PainterCanvas& canvas, std::string& reason) {
  QPainter painter;
  if (!painter.begin(&device)) {
    reason = "the drawing could not be started";
    return false;
  }
  bool drawn = canvas.drawFigures(painter);
  painter.end();
  if (!drawn) reason = kTooMany;
  return drawn;
}

bool encodeSvg(const PainterCanvas& canvas, QBuffer& buffer, std::string& reason) {
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  const QSize size(canvas.clientWidth(), canvas.clientHeight());
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  // At 96 dots per inch, the CSS pixel: viewers show the picture at its own size.
  svg.setResolution(96);
  svg.setTitle(QStringLiteral("Quorva graph"));
  return drawOn(svg, canvas, reason);
}

bool encodePdf(const PainterCanvas& canvas, QBuffer& buffer, std::string& reason) {
  QPdfWriter pdf(&buffer);
  pdf.setResolution(kPdfResolution);
  pdf.setTitle(QStringLiteral("Quorva graph"));
  pdf.setCreator(QStringLiteral("Quorva"));
  const QSizeF points(canvas.clientWidth(), canvas.clientHeight());
  pdf.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  return drawOn(pdf, canvas, reason);
}

}  // namespace

bool EncodeVectorPicture(const PainterCanvas& canvas, GraphFormat format, QByteArray& bytes,
                         std::string& reason) {
  bytes.clear();
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) {
    reason = "the drawing could not be encoded";
    return false;
  }
  bool ok = format == GraphFormat::Pdf ? encodePdf(canvas, buffer, reason)
                                       : encodeSvg(canvas, buffer, reason);
  buffer.close();
  return ok;
}
