// The engine's host while the window runs: dialogs, message box, beep,
// showoutput, the graph canvas and the graph wait, all through MainWindow.
#pragma once

#include <string>

#include "engine/host.h"

class FrameHost final : public Host {
 public:
  bool readValue(const std::string& prompt, std::string& answer) override;
  bool pauseProgram() override;
  void messageBox(const std::string& caption, const std::string& text, MessageIcon icon) override;
  void beep() override;
  void showOutput() override;
  void bufferChanged(bool erase) override;
  Canvas& beginGraph() override;
  void graphWait() override;
  bool stopRequested() override;
  bool pollRun(const RunProgress& progress) override;
  bool canRequestStop() const override { return true; }

  // How often a run shows the output pane's new lines, at the most.
  static constexpr unsigned kOutputRefreshMillis = 20;

 private:
  unsigned m_outputShown = 0;  // tick count when the output pane was shown last
};

// The status line during a run: "Running: line N", the statement's name and
// its steps when it iterates, and the time since the run began.
std::string RunStatusText(const RunProgress& progress);

// The host the frame installs at start-up.
FrameHost& TheFrameHost();

// True from beginGraph until the end of the graph wait (or the end of the
// run): the client area holds a graph, and paints only show it.
bool GraphOnScreen();
void EndGraph();
