// The window and the graph pictures are a module of their own, loaded when
// first needed: a batch run that draws no graph never loads the GUI libraries.
#pragma once

#include <string>

#include "platform/graph_picture.h"
#include "platform/qt/run_window.h"

struct WindowModule {
  int (*runWindow)(int argc, char** argv, const WindowOptions& options);
  GraphPictureMaker makePicture;  // a batch graph's picture
};

// What the module exports.
extern "C" const WindowModule* QuorvaWindowModule();

// The module's file name, found beside the program or in its library folder.
inline constexpr const char* kWindowModuleFile = "quorva-qt.so";

// The module, loaded on first use; null, with the reason in why, when it
// cannot be loaded.
const WindowModule* LoadWindowModule(std::string& why);
