// The client area: the two panes and the graph.
#include "platform/qt/client_area.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/frame.h"
#include "app/frame_host.h"
#include "engine/text_buffer.h"
#include "platform/qt/key_map.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/program_editor.h"

// The graph on the client area. While it waits for the user, its paints,
// clicks and typed characters go to the window procedure, which counts them.
class GraphView final : public QWidget {
 public:
  // The view holds a reference to ClientArea's own pointer, so a canvas put there later is seen
  // without any notice; until the first graph it is null and just the white ground is painted.
  GraphView(QWidget* parent, const std::unique_ptr<PainterCanvas>& graph)
      : QWidget(parent), m_graph(graph) {
    setObjectName("GraphView");
    setAccessibleName("Graph");
    setFocusPolicy(Qt::StrongFocus);
    // Qt skips erasing the background because paintEvent fills the whole rectangle itself; a paint
    // that left pixels out would show stale ones.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void requestPaint() {
    // update() only schedules and Qt merges such calls, so two requests before the next paint give
    // one Paint message.
    m_pending = true;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter out(this);
    out.fillRect(rect(), Qt::white);
    if (m_graph) out.drawImage(0, 0, m_graph->image());
    if (m_pending) {
      // Cleared before the call, so a request made while the message is handled stays set for the
      // next paint. Repaints nobody requested, such as after being uncovered, just draw the image.
      m_pending = false;
      WindowMessage m;
      m.kind = MessageKind::Paint;
      WNDPROC(m);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    WindowMessage m;
    m.kind = MessageKind::LButtonDown;
    m.x = static_cast<int>(e->position().x());
    m.y = static_cast<int>(e->position().y());
    WNDPROC(m);
  }
  // One press can send two messages, KeyDown first: Return gives VKey::Return and then the
  // character 13, while a plain letter gives just the Char.
  void keyPressEvent(QKeyEvent* e) override {
    bool control = e->modifiers() & Qt::ControlModifier;
    VKey key = VKeyOf(e->key());
    if (key != VKey::None) {
      WindowMessage m;
      m.kind = MessageKind::KeyDown;
      m.key = key;
      WNDPROC(m);
    }
    if (int c = CharacterOf(e->key(), e->text(), control)) {
      WindowMessage m;
      m.kind = MessageKind::Char;
      m.character = c;
      WNDPROC(m);
    }
  }
  // Refusing the focus change lets Tab arrive in keyPressEvent instead of moving to another
  // widget.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  const std::unique_ptr<PainterCanvas>& m_graph;
  bool m_pending = true;
};

ClientArea::ClientArea(QWidget* parent) : QStackedWidget(parent) {
  setObjectName("ClientArea");
  m_input = new ProgramEditor(InStatus, true, this);
  m_output = new ProgramEditor(OutStatus, false, this);
  m_graphView = new GraphView(this, m_graph);
  addWidget(m_input);
  addWidget(m_output);
  addWidget(m_graphView);
  setCurrentWidget(m_input);
  setFocusProxy(m_input);
}

// Defined here because destroying the unique_ptr needs the complete PainterCanvas, which the
// header only declares.
ClientArea::~ClientArea() = default;

ProgramEditor& ClientArea::shownEditor() const {
  return WorkStatus == &OutStatus ? *m_output : *m_input;
}

QWidget* ClientArea::graphView() const { return m_graphView; }

void ClientArea::takeEdits() {
  m_input->takeEdits();
  m_output->takeEdits();
}

void ClientArea::showBuffers() {
  m_input->showBuffer();
  m_output->showBuffer();
  choosePage();
  // choosePage does nothing when the graph is already the page, so it is redrawn here, without
  // requesting another Paint message.
  if (currentWidget() == m_graphView) m_graphView->update();
}

void ClientArea::choosePage() {
  QWidget* page = GraphOnScreen() && m_graph ? static_cast<QWidget*>(m_graphView)
                                              : static_cast<QWidget*>(&shownEditor());
  if (currentWidget() == page) return;
  // Read before the switch, since hiding the current page moves the focus away from it.
  QWidget* focus = QApplication::focusWidget();
  bool hadFocus = focus && (focus == this || isAncestorOf(focus));
  setCurrentWidget(page);
  setFocusProxy(page);
  // The graph takes the focus in any case, as its keys must reach it; an editor takes it only if
  // the client area had it, so other widgets keep theirs.
  if (hadFocus || page == m_graphView) page->setFocus(Qt::OtherFocusReason);
}

void ClientArea::paintNow() {
  showBuffers();
  currentWidget()->repaint();
  // A text editor draws its text on the viewport, a widget of its own that needs its own immediate
  // repaint.
  if (auto* editor = qobject_cast<ProgramEditor*>(currentWidget())) editor->viewport()->repaint();
}

void ClientArea::requestPaint() {
  if (currentWidget() == m_graphView) m_graphView->requestPaint();
}

void ClientArea::setEditorFont(const QFont& font) {
  m_input->setEditorFont(font);
  m_output->setEditorFont(font);
}

PainterCanvas& ClientArea::beginGraphCanvas() {
  // A side of zero would give an empty image: 0 by 300 becomes 1 by 300.
  QSize area = size().expandedTo(QSize(1, 1));
  m_graph = std::make_unique<PainterCanvas>(area.width(), area.height(),
                                            PainterCanvas::defaultFont(),
                                            PainterCanvas::kDefaultTextWidth,
                                            PainterCanvas::kDefaultTextHeight, devicePixelRatioF());
  // Must follow the assignment, because choosePage shows the graph only if there is a canvas. The
  // assignment has destroyed the previous canvas, so references to it end here.
  choosePage();
  m_graphView->requestPaint();
  return *m_graph;
}

void ClientArea::endGraph() {
  // The canvas is kept, so lastGraph and graphImage still give the picture after the pane is back.
  choosePage();
}

QImage ClientArea::graphImage() const { return m_graph ? m_graph->image() : QImage(); }

GraphPicture* ClientArea::lastGraph() const { return m_graph.get(); }
