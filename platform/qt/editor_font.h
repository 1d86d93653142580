// The editor font: a fixed-pitch face at a cell height in pixels.
#pragma once

#include <QFont>
#include <QString>

// The editor font for a cell height in pixels: "Courier New", else the
// metric-compatible Liberation Mono, else the system's fixed-pitch font.
QFont EditorFont(int cellHeight);
// The face EditorFont uses on this machine.
QString EditorFace();
