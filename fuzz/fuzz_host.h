// A host for fuzzing: answers every dialog at once and draws nowhere.
#pragma once

#include <string>

#include "engine/host.h"

class FuzzHost final : public Host {
 public:
  // canvas: where graphs draw (the default host's canvas, which keeps nothing).
  explicit FuzzHost(Canvas& canvas) : m_canvas(canvas) {}

  bool readValue(const std::string&, std::string& answer) override {
    answer = (m_count++ % 3 == 2) ? "" : "1+x";
    return true;
  }
  bool pauseProgram() override { return true; }
  void messageBox(const std::string&, const std::string&, MessageIcon) override {}
  void beep() override {}
  void showOutput() override {}
  void bufferChanged(bool) override {}
  Canvas& beginGraph() override { return m_canvas; }
  void graphWait() override {}

 private:
  Canvas& m_canvas;
  unsigned m_count = 0;
};
