// The main window's client area: the input and the output pane, each a text
// editor over its buffer, one shown at a time (WorkStatus), and the graph a
// program draws, which covers the whole area until the graph is over.
#pragma once

#include <QImage>
#include <QStackedWidget>
#include <memory>

class GraphPicture;
class PainterCanvas;
class ProgramEditor;
class GraphView;

class ClientArea final : public QStackedWidget {
 public:
  explicit ClientArea(QWidget* parent);
  ~ClientArea() override;

  ProgramEditor& inputEditor() const { return *m_input; }
  ProgramEditor& outputEditor() const { return *m_output; }
  // The editor of the buffer shown.
  ProgramEditor& shownEditor() const;
  QWidget* graphView() const;

  // The editors' text and view into the buffers.
  void takeEdits();
  // The buffers into the editors, and the page shown: the graph while one is
  // on the screen, else the editor of WorkStatus.
  void showBuffers();
  // The same, painted before it returns (showoutput during a run).
  void paintNow();
  // A paint is due (the menu bar changed): while a graph waits, it counts.
  void requestPaint();
  void setEditorFont(const QFont& font);

  // A graph canvas of the client area's size, at the screen's resolution;
  // shown until the graph is over.
  PainterCanvas& beginGraphCanvas();
  void endGraph();
  // The graph drawn last (tests).
  QImage graphImage() const;
  // The graph on the screen, or the one drawn last; null before any.
  bool hasGraph() const { return m_graph != nullptr; }
  GraphPicture* lastGraph() const;

 private:
  void choosePage();

  ProgramEditor* m_input;
  ProgramEditor* m_output;
  GraphView* m_graphView;
  std::unique_ptr<PainterCanvas> m_graph;
};
