// The batch host: standard input answers readvalue, standard error carries
// prompts and messages, graphs go to an off-screen canvas.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/host.h"
#include "platform/graph_picture.h"

class BatchHost final : public Host {
 public:
  // Graphs are drawn on pictures from makePicture; without one (or when it
  // makes none) they are drawn on a canvas that keeps nothing.
  BatchHost(std::FILE* in, std::FILE* err, GraphPictureMaker makePicture = nullptr);
  ~BatchHost() override;

  // Directory for graph-N.png files (made when missing); empty writes no pictures.
  void setGraphDirectory(const std::string& dir) { m_graphDir = dir; }
  // Graphs drawn so far (each ended with graphWait).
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
  GraphPictureMaker m_makePicture;
  std::unique_ptr<GraphPicture> m_picture;  // the graph being drawn or the last one
  NullCanvas m_blank;
};
