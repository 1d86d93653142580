// The window the frame's commands see in the page. The page has its own
// editor and panes; this window exists so that the window's commands (the
// Evaluate command and its dialog) run unchanged: the dialog's field is
// filled from the page, and what the commands paint goes nowhere.
#pragma once

#include <string>

#include "app/frame_window.h"

class WebFrame final : public FrameWindow {
 public:
  // The text the next expression dialog is closed with (OK); empty cancels it.
  void setDialogText(std::string text) { m_dialogText = std::move(text); }

  void invalidate(bool) override {}
  void paintNow() override {}
  void withClientSurface(void (*)(EditorSurface&)) override {}
  void createCaret(int, int) override {}
  void destroyCaret() override {}
  void setCaretPos(int, int) override {}
  void showCaret(bool) override {}
  void setScrollBar(ScrollBar, int, int, int) override {}
  void showScrollBars(bool) override {}
  void setMenu(const MenuTemplate&) override {}
  void checkMenuItem(int, bool) override {}
  void setWaitCursor(bool) override {}
  void setEditorFont(int) override {}
  int dialogBox(const std::string& name, DialogFields& fields) override;
  void showWelcome(bool) override {}
  MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                           MessageButtons buttons) override;
  bool fileDialog(FileDialogKind, const std::string&, const std::string&, std::string&) override {
    return false;
  }
  void showHelp(const std::string&) override {}
  bool setClipboardText(const std::string&) override { return false; }
  void beep() override;
  void pumpMessage() override {}
  unsigned tickCount() override { return 0; }
  bool stopKeyPressed() override { return false; }
  void setRunning(bool) override {}
  Canvas& graphCanvas() override { return m_canvas; }
  void destroyWindow() override {}

 private:
  std::string m_dialogText;
  NullCanvas m_canvas;
};
