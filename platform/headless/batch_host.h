// The batch host: standard input answers readvalue, standard error carries
// prompts and messages, graphs go to an off-screen canvas.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/host.h"

class BatchHost final : public Host {
 public:
  BatchHost(std::FILE* in, std::FILE* err);
  ~BatchHost() override;

  // Directory for graph-N.png files; empty writes no pictures.
  void setGraphDirectory(const std::string& dir) { m_graphDir = dir; }
  int graphCount() const { return m_graphCount; }

  bool readValue(const std::string& prompt, std::string& answer) override;
  bool pauseProgram() override { return true; }
  void messageBox(const std::string& caption, const std::string& text, MessageIcon icon) override;
  void beep() override {}
  void showOutput() override {}
  void bufferChanged(bool) override {}
  Canvas& beginGraph() override;
  void graphWait() override;

 private:
  std::FILE* m_in;
  std::FILE* m_err;
  std::string m_graphDir;
  int m_graphCount = 0;
  std::unique_ptr<Canvas> m_canvas;
};
