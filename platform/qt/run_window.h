// Window mode: the Qt application around the main window.
#pragma once

#include <string>

struct WindowOptions {
  std::string file;     // input file to load at the end of start-up, empty for none
  bool welcome = true;  // show the welcome window for its 6 seconds
};

// Runs the window until it is closed; returns the exit status.
int RunWindow(int argc, char** argv, const WindowOptions& options);
