// The batch host: standard input answers readvalue, standard error carries
// prompts and messages, graphs go to an off-screen canvas.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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
  // The pictures' format: graph-N.png (the default), graph-N.svg or graph-N.pdf.
  void setGraphFormat(GraphFormat format) { m_graphFormat = format; }
  // Graphs drawn so far (each ended with graphWait).
  int graphCount() const { return m_graphCount; }
  // Output lines are written here as soon as they are final, each flushed.
  void setOutput(std::FILE* out) { m_out = out; }
  // Lines written to the output so far.
  std::size_t linesWritten() const { return m_linesWritten; }
  // Some file (a picture, a saved program, a worksheet) could not be written.
  bool writeFailures() const { return m_writeFailures; }

  bool readValue(const std::string& prompt, std::string& answer) override;
  bool pauseProgram() override { return true; }
  void messageBox(const std::string& caption, const std::string& text, MessageIcon icon) override;
  void beep() override {}
  void showOutput() override {}
  void bufferChanged(bool) override {}
  void outputLineDone(std::string_view text) override;
  void writeFailed(const std::string& file, const std::string& reason) override;
  Canvas& beginGraph() override;
  void graphWait() override;
  bool pollRun(const RunProgress& progress) override;
  // Signals stop a run through RequestStop, which costs the line loop
  // nothing: the host is polled only for the progress display.
  bool canRequestStop() const override { return m_progress; }
  // Shows a one-line progress display on standard error (a terminal) while a
  // program runs; it is cleared before anything else is written there.
  void setProgress(bool on) { m_progress = on; }
  // Clears the progress display, if one is shown.
  void clearProgress();

 private:
  std::FILE* m_in;
  std::FILE* m_err;
  std::FILE* m_out = nullptr;
  std::size_t m_linesWritten = 0;
  bool m_writeFailures = false;
  bool m_progress = false;
  bool m_progressShown = false;
  std::string m_graphDir;
  GraphFormat m_graphFormat = GraphFormat::Png;
  int m_graphCount = 0;
  GraphPictureMaker m_makePicture;
  std::unique_ptr<GraphPicture> m_picture;  // the graph being drawn or the last one
  NullCanvas m_blank;
};
