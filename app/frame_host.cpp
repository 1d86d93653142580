// The frame's side of the engine's host: READ and PAUSE dialogs, message
// boxes, showoutput and the graph wait handshake.
#include "app/frame_host.h"

#include <cstdio>
#include <string_view>

#include "app/frame.h"
#include "app/frame_window.h"
#include "engine/limits.h"
#include "engine/text_buffer.h"

namespace {
bool graphOnScreen = false;
}  // namespace

FrameHost& TheFrameHost() {
  static FrameHost host;
  return host;
}

bool GraphOnScreen() { return graphOnScreen; }

void EndGraph() {
  if (!graphOnScreen) return;
  graphOnScreen = false;
  gwait = 0;
  if (MainWindow) MainWindow->showScrollBars(true);
}

// READDLGPROC: control 200 shows the prompt; OK copies the edit field, Cancel
// (Escape) copies nothing.
bool FrameHost::readValue(const std::string& prompt, std::string& answer) {
  answer.clear();
  if (!MainWindow) return false;
  DialogFields fields{{200, prompt}, {101, ""}};
  if (MainWindow->dialogBox("READ", fields) != 1) return false;
  answer = fields[101].substr(0, kMaxAnswerLength);
  return true;
}

// PAUSEDLGPROC: id 2 asks to stop the program, id 1 continues.
bool FrameHost::pauseProgram() {
  if (!MainWindow) return true;
  DialogFields fields;
  return MainWindow->dialogBox("PAUSE", fields) != 2;
}

void FrameHost::messageBox(const std::string& caption, const std::string& text,
                           MessageIcon icon) {
  if (MainWindow) MainWindow->messageBox(caption, text, icon, MessageButtons::Ok);
}

void FrameHost::beep() {
  if (MainWindow) MainWindow->beep();
}

void FrameHost::showOutput() {
  if (MainWindow) MainWindow->paintNow();
}

void FrameHost::bufferChanged(bool erase) {
  if (MainWindow) MainWindow->invalidate(erase);
}

// The graph draws on the client area itself: WMENU while it draws, no scroll
// bars, no caret.
Canvas& FrameHost::beginGraph() {
  graphOnScreen = true;
  MainWindow->setMenu(FindMenu("WMENU"));
  MainWindow->showScrollBars(false);
  MainWindow->showCaret(false);
  return MainWindow->graphCanvas();
}

// Two counted messages end the wait: normally the paint the menu change
// brings and then one click, typed character or menu choice.
void FrameHost::graphWait() {
  if (!MainWindow) return;
  graphOnScreen = true;
  MainWindow->setMenu(FindMenu("WMENU"));
  gwait = 2;
  while (gwait > 0) DoMessages();
  gwait = 0;
  MainWindow->setMenu(FindMenu("RMENU"));
  MainWindow->setWaitCursor(true);
  EndGraph();
  MainWindow->invalidate(true);
}

bool FrameHost::stopRequested() {
  return MainWindow && (MainWindow->stopKeyPressed() || ClosePending() || StopPending());
}

std::string RunStatusText(const RunProgress& progress) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", progress.seconds);
  std::string text = "Running: line " + std::to_string(progress.line);
  std::string_view name = ProgressStatementName(progress);
  if (progress.steps > 0 && !name.empty()) {
    text += "   ";
    text += name;
  }
  text += "   ";
  text += seconds;
  if (progress.steps > 0) text += "   " + std::to_string(progress.steps) + " steps";
  return text;
}

// About every 20 ms of a run: the status line shows where it is, the output
// pane, when shown, the lines printed so far (every kOutputRefreshMillis), and
// the window takes its input.
bool FrameHost::pollRun(const RunProgress& progress) {
  if (!MainWindow) return false;
  MainWindow->showStatus(RunStatusText(progress));
  if (WorkStatus == &OutStatus && !GraphOnScreen()) {
    unsigned now = MainWindow->tickCount();
    if (now - m_outputShown >= kOutputRefreshMillis) {
      MainWindow->showRunOutput();
      m_outputShown = MainWindow->tickCount();
    }
  }
  return stopRequested();
}
