// SVG and PDF drawings of a graph: the painter canvas's figures drawn again on
// Qt's SVG generator or PDF writer, at the picture's size in pixel units.
#pragma once

#include <QByteArray>
#include <string>

#include "platform/graph_picture.h"

class PainterCanvas;

// The bytes of the drawing in `format` (GraphFormat::Svg or GraphFormat::Pdf);
// false, with `reason`, when it cannot be made.
bool EncodeVectorPicture(const PainterCanvas& canvas, GraphFormat format, QByteArray& bytes,
                         std::string& reason);
