// The entry point of the window module.
#include "platform/window_module.h"

#include "platform/qt/offscreen_gui.h"
#include "platform/qt/run_window.h"

extern "C" __attribute__((visibility("default"))) const WindowModule* QuorvaWindowModule() {
  static const WindowModule module{RunWindow, MakeOffscreenPicture};
  return &module;
}
