// The Qt application object that text drawing needs, made on first use when
// no window runs: a QGuiApplication on the offscreen platform.
#pragma once

#include <memory>

#include "platform/graph_picture.h"

// Makes sure a Qt GUI application exists. Qt's own diagnostics are kept off
// standard error, which in batch mode carries only prompts and messages.
void EnsureOffscreenGui();

// A batch graph's picture: a painter canvas with the default graph font, on
// the offscreen application.
std::unique_ptr<GraphPicture> MakeOffscreenPicture(int width, int height);
