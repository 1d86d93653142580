// The Qt application object that text drawing needs, made on first use when
// no window runs: a QGuiApplication on the offscreen platform.
#pragma once

// Makes sure a Qt GUI application exists. Qt's own diagnostics are kept off
// standard error, which in batch mode carries only prompts and messages.
void EnsureOffscreenGui();
