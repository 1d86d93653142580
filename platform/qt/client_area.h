// The main window's client area: a persistent picture the editor and the
// graphs draw on, the caret over it, both scroll bars, and the translation
// of Qt's input events into window messages.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QTimer>
#include <memory>

class PainterCanvas;
struct WindowMessage;

class ClientArea final : public QAbstractScrollArea {
 public:
  explicit ClientArea(QWidget* parent);
  ~ClientArea() override;

  void invalidate(bool erase);
  void paintNow();
  QImage& picture() { return m_picture; }
  // Makes the picture the viewport's size, keeping what it shows.
  void fitPicture();
  void drawOnPicture(void (*draw)(class EditorSurface&));
  void setEditorFont(const QFont& font) { m_font = font; }
  const QFont& editorFont() const { return m_font; }

  void createCaret(int width, int height);
  void setCaretPos(int x, int y);
  void showCaret(bool visible);
  bool caretVisible() const { return m_caretVisible; }
  QRect caretRect() const { return m_caret; }
  // Blinking is off for tests and screenshots, which then see the caret drawn.
  void setCaretBlinking(bool blinking);

  void setScrollBar(bool vertical, int min, int max, int pos);
  void showScrollBars(bool visible);

  // A graph canvas of the client size; the client shows it until endGraph.
  PainterCanvas& beginGraphCanvas();
  void endGraph();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void scrollAction(bool vertical, int action);
  void send(const WindowMessage& m);

  QImage m_picture;
  QFont m_font;
  bool m_needsPaint = true;
  bool m_erase = true;
  QRect m_caret;
  bool m_caretVisible = false;
  bool m_caretOn = true;
  bool m_blinking = true;
  QTimer m_blink;
  std::unique_ptr<PainterCanvas> m_graph;
};
