// The host of the page: the engine runs in the page's worker, and every
// request goes to the page through the worker (web_imports.h).
#pragma once

#include <string>

#include "engine/host.h"
#include "platform/web/pixel_canvas.h"

struct TextStruct;

class WebHost final : public Host {
 public:
  bool readValue(const std::string& prompt, std::string& answer) override;
  bool pauseProgram() override;
  void messageBox(const std::string& caption, const std::string& text, MessageIcon icon) override;
  void beep() override;
  void showOutput() override;
  void bufferChanged(bool erase) override;
  Canvas& beginGraph() override;
  void graphWait() override;
  bool pollRun(const RunProgress& progress) override;
  bool canRequestStop() const override { return true; }

  // The answer the page gave to the readvalue prompt now waiting.
  void setAnswer(std::string answer) { m_answer = std::move(answer); }
  // Sends the output lines the page has not seen yet.
  void flushOutput();
  // The page shows nothing of the output buffer yet.
  void forgetOutput();

 private:
  PixelCanvas m_canvas;
  std::string m_answer;
  // The last output line sent as complete (null: none), and whether the
  // buffer may have been replaced since.
  const TextStruct* m_lastSent = nullptr;
  bool m_resync = true;
};

WebHost& TheWebHost();
