// One pane of the main window: Qt's plain text editor over one buffer (the
// input or the output), with the line numbers in a gutter on its left and the
// comment lines, statement keywords, parameter keys and numbers in colour.
//
// While the user edits, the editor holds the text; takeEdits puts it (and the
// caret and the view) into the buffer, and showBuffer shows the buffer again
// after the frame or the engine changed it, as the smallest edit, which the
// editor's Undo can take back. The keys the frame's editor rules handle (End,
// Home, the arrows, Page Up and Down, Backspace, Delete, Enter and the
// characters typed), the scroll bars, the wheel and clicks on the line numbers
// go to the frame's window procedure; selecting, the clipboard and the X11
// selection, Undo and Redo, the mouse in the text and input methods are Qt's.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

struct TextStruct;
struct WStatus;
class LineNumberArea;
class ProgramHighlighter;

// A line's bytes as the editor's text, and back: bytes that are not UTF-8 (or
// that the editor cannot hold as they are) become marks that give them back
// unchanged.
QString LineToText(const std::string& line);
std::string TextToLine(const QString& text);

class ProgramEditor final : public QPlainTextEdit {
  Q_OBJECT

 public:
  ProgramEditor(WStatus& buffer, bool isInput, QWidget* parent);
  ~ProgramEditor() override;

  WStatus& buffer() const { return m_buffer; }
  bool isInput() const { return m_isInput; }

  void takeEdits();
  void showBuffer();
  // During a run the output only grows at its end: the last line shown may
  // have grown, and the lines after it are new. Shows at most maxLines of
  // them and returns true once the pane has caught up with the buffer. The
  // first call after forgetGrowth shows the whole buffer.
  bool showGrowth(std::size_t maxLines);
  void forgetGrowth() { m_grownTo = nullptr; }
  // The buffer's text was replaced (a file loaded, New): the editing history starts afresh.
  void forgetHistory();
  void setEditorFont(const QFont& font);
  // Width of one character cell of the editor font, in pixels.
  qreal cellWidth() const;
  int gutterWidth() const;
  QWidget* gutter() const;

  // What a drop of files or the paste of a file list opens instead of
  // inserting their names.
  std::function<void(const QString& path)> onFileDropped;
  // The text changed by the user's own editing (typing through Qt, paste, Undo).
  std::function<void()> onEdited;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  friend class LineNumberArea;
  void paintGutter(QPaintEvent* event);
  void updateGutter(const QRect& rect, int dy);
  void updateMetrics();
  void scrollAction(bool vertical, int action);
  void contentsChanged(int position, int removed, int added);
  // The document's lines as bytes.
  std::vector<std::string> documentLines() const;
  // Byte position in the line of the caret's position in its block, and back.
  static unsigned bytePosition(const QString& text, int position);
  static int textPosition(const QString& text, unsigned bytes);
  // The view as the frame last saw it: caret line, byte position, top line, indent.
  struct View {
    unsigned line = 0, npos = 0, top = 0;
    int indent = 0;
    bool operator==(const View&) const = default;
  };
  View currentView() const;
  void applyView(const View& view, bool moveCaret);

  WStatus& m_buffer;
  bool m_isInput;
  LineNumberArea* m_gutter;
  ProgramHighlighter* m_highlighter;
  // The buffer's lines as the document shows them; the document differs only
  // while m_dirty.
  std::vector<std::string> m_shown;
  bool m_dirty = false;
  bool m_showing = false;  // a change of the document comes from showBuffer
  View m_view;
  const TextStruct* m_grownTo = nullptr;  // showGrowth: the buffer's line shown last
  int m_wheelRest = 0;  // wheel turned less than a notch
  bool m_extendingRange = false;
};
