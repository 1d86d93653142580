// A pane of the main window: Qt's plain text editor over one buffer.
#include "platform/qt/program_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app/buffer_lines.h"
#include "app/editor.h"
#include "app/frame.h"
#include "app/line_text.h"
#include "app/resource_tables.h"
#include "assistant/help_topics.h"
#include "engine/dispatch.h"
#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "platform/qt/key_map.h"

namespace {

// The selection's exact bytes, so that a copy within the editors keeps bytes
// that are not UTF-8; other programs get the text with U+FFFD in their place.
const char kLineBytesMime[] = "application/x-quorva-line-bytes";
constexpr int kTabColumns = 8;
constexpr int kGutterColumns = 7;  // "%5d:" and a blank before the text
constexpr int kWheelLines = 3;     // lines a notch of the wheel scrolls
constexpr int kWheelNotch = 120;   // angle of a notch, eighths of a degree

const QColor kKeywordColour(0x00, 0x66, 0x66);
const QColor kKeyColour(0x8A, 0x4B, 0x00);
const QColor kNumberColour(0x7A, 0x2E, 0x2E);
const QColor kRemarkColour(0x5F, 0x63, 0x68);  // the "c" comment statement
const QColor kMarkColour(0x9E, 0x00, 0x00);
const QColor kMarkBackground(0xFF, 0xD6, 0xD6);

bool isMark(char32_t c) { return IsByteMark(c); }

// A code point of QString's UTF-16 at i, with the units it takes.
char32_t codePointAt(const QString& s, int i, int& units) {
  QChar c = s.at(i);
  if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
    units = 2;
    return QChar::surrogateToUcs4(c, s.at(i + 1));
  }
  units = 1;
  return c.isSurrogate() ? 0xFFFD : c.unicode();
}

void appendCodePoint(QString& s, char32_t c) {
  if (c >= 0x10000) {
    s.append(QChar(QChar::highSurrogate(c)));
    s.append(QChar(QChar::lowSurrogate(c)));
  } else {
    s.append(QChar(static_cast<char16_t>(c)));
  }
}

// Pasted or dropped text as editor text: line ends of any kind become line
// breaks, and what the editor cannot hold as it is becomes the marks of its
// UTF-8 bytes.
QString sanitised(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (int i = 0; i < text.size();) {
    int units = 1;
    char32_t c = codePointAt(text, i, units);
    if (c == '\r') {
      out.append('\n');
      if (i + 1 < text.size() && text.at(i + 1) == '\n') units = 2;
    } else if (c == '\n' || ShownAsItself(c)) {
      appendCodePoint(out, c);
    } else {
      std::string bytes;
      AppendShown(bytes, c);
      for (unsigned char b : bytes) appendCodePoint(out, kByteMarkBase + b);
    }
    i += units;
  }
  return out;
}

// The statement keywords: the table's words and the statements its
// dispatchers find, which their help topics name.
const QSet<QString>& statementKeywords() {
  static const QSet<QString> words = [] {
    QSet<QString> set;
    for (int i = 0; i < kStatementCount; i++) {
      const StatementEntry& e = kStatementTable[i];
      if (e.test != StatementTest::Prefix && e.test != StatementTest::Equal) continue;
      QString word = QString::fromLatin1(e.prefix).trimmed();
      if (!word.isEmpty() && word.at(0).isLetter()) set.insert(word);
    }
    for (const HelpTopic& topic : HelpTopics()) {
      if (topic.subject == "Functions" || topic.subject == "Menus" || topic.subject == "Contents")
        continue;
      for (const std::string& key : topic.keys) {
        QString word = QString::fromStdString(key);
        if (!word.isEmpty() && word.at(0).isLetter()) set.insert(word);
      }
    }
    set.remove(QStringLiteral("c"));  // a one-letter comment, and a common variable name
    return set;
  }();
  return words;
}

}  // namespace

QString LineToText(const std::string& line) {
  QString text;
  text.reserve(static_cast<qsizetype>(line.size()));
  for (std::size_t at = 0; at < line.size();) {
    LineCharacter c = CharacterAt(line, at);
    appendCodePoint(text, c.shown);
    at += c.length;
  }
  return text;
}

std::string TextToLine(const QString& text) {
  std::string line;
  line.reserve(static_cast<std::size_t>(text.size()));
  for (int i = 0; i < text.size();) {
    int units = 1;
    char32_t c = codePointAt(text, i, units);
    AppendShown(line, c);
    i += units;
  }
  return line;
}

// The line numbers, "%5d:" in the editor font and the default colour.
class LineNumberArea final : public QWidget {
 public:
  explicit LineNumberArea(ProgramEditor* editor) : QWidget(editor), m_editor(editor) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
  }
  QSize sizeHint() const override { return QSize(m_editor->gutterWidth(), 0); }

 protected:
  void paintEvent(QPaintEvent* event) override { m_editor->paintGutter(event); }
  // A click on the line numbers puts the caret at the start of the line.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    WindowMessage m;
    m.kind = MessageKind::LButtonDown;
    m.x = 0;
    m.y = static_cast<int>(event->position().y());
    WNDPROC(m);
  }
  void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(m_editor->viewport(), event); }

 private:
  ProgramEditor* m_editor;
};

// Comment lines (a "/" first) in blue, as the frame draws them; in the input
// also the statement keyword, parameter keys and numbers in quiet colours, and
// the comment statement "c" in grey.
// Bytes shown as marks stand out on a light red ground.
class ProgramHighlighter final : public QSyntaxHighlighter {
 public:
  ProgramHighlighter(QTextDocument* document, bool syntax)
      : QSyntaxHighlighter(document), m_syntax(syntax) {}

 protected:
  void highlightBlock(const QString& text) override {
    if (text.startsWith('/')) {
      setFormat(0, static_cast<int>(text.size()), QColor::fromRgb(kCommentColour));
    } else if (m_syntax) {
      highlightStatement(text);
    }
    QTextCharFormat mark;
    mark.setForeground(kMarkColour);
    mark.setBackground(kMarkBackground);
    for (int i = 0; i < text.size();) {
      int units = 1;
      if (isMark(codePointAt(text, i, units))) setFormat(i, units, mark);
      i += units;
    }
  }

 private:
  void highlightStatement(const QString& text) {
    static const QRegularExpression word(QStringLiteral("^ *([a-z][a-z0-9]*)"));
    static const QRegularExpression key(QStringLiteral("^:[a-z0-9]+"));
    static const QRegularExpression joint(QStringLiteral(" (then|goto|to) "));
    static const QRegularExpression number(
        QStringLiteral("(?<![A-Za-z0-9_$.\\]])\\d+\\.?\\d*(?:[eE][-+]?\\d+)?"));
    // The comment statement "c" (alone, or with a blank after it).
    if (text == QLatin1String("c") || text.startsWith(QLatin1String("c "))) {
      setFormat(0, static_cast<int>(text.size()), kRemarkColour);
      return;
    }
    int from = 0;
    QRegularExpressionMatch k = key.match(text);
    if (k.hasMatch()) {
      setFormat(0, static_cast<int>(k.capturedLength()), kKeyColour);
      from = static_cast<int>(k.capturedLength());
    } else {
      QRegularExpressionMatch w = word.match(text);
      if (w.hasMatch() && statementKeywords().contains(w.captured(1))) {
        setFormat(static_cast<int>(w.capturedStart(1)), static_cast<int>(w.capturedLength(1)),
                  kKeywordColour);
        from = static_cast<int>(w.capturedEnd(1));
        if (w.captured(1) == "if" || w.captured(1) == "for") {
          for (auto it = joint.globalMatch(text, from); it.hasNext();) {
            QRegularExpressionMatch j = it.next();
            setFormat(static_cast<int>(j.capturedStart(1)), static_cast<int>(j.capturedLength(1)),
                      kKeywordColour);
          }
        }
      }
    }
    // A text line (";") and a text to read are words, not numbers.
    if (text.startsWith(';') || text.startsWith(QStringLiteral("readtext ")) ||
        text.startsWith(QStringLiteral("message ")))
      return;
    for (auto it = number.globalMatch(text, from); it.hasNext();) {
      QRegularExpressionMatch n = it.next();
      setFormat(static_cast<int>(n.capturedStart()), static_cast<int>(n.capturedLength()),
                kNumberColour);
    }
  }

  bool m_syntax;
};

ProgramEditor::ProgramEditor(WStatus& buffer, bool isInput, QWidget* parent)
    : QPlainTextEdit(parent), m_buffer(buffer), m_isInput(isInput) {
  setObjectName(isInput ? "InputPane" : "OutputPane");
  setAccessibleName(isInput ? "Program input" : "Program output");
  setAccessibleDescription(isInput ? "The program, one statement a line"
                                   : "The results of the last run");
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  // The last line can scroll up to the first row, as Page Down puts it there.
  setCenterOnScroll(true);
  setFrameShape(QFrame::NoFrame);
  setCursorWidth(kCaretWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(false);
  QPalette p = palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  setPalette(p);
  document()->setDocumentMargin(1);
  m_gutter = new LineNumberArea(this);
  m_highlighter = new ProgramHighlighter(document(), isInput);
  connect(this, &QPlainTextEdit::updateRequest, this, &ProgramEditor::updateGutter);
  connect(document(), &QTextDocument::contentsChange, this, &ProgramEditor::contentsChanged);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scrollAction(true, action); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { scrollAction(false, action); });
  // The text scrolls left as far as its widest line is long, as the editor's
  // rules scroll it (End and typing leave room after the caret), not only
  // until the widest line's end reaches the right edge.
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int min, int max) {
    if (m_extendingRange) return;
    m_extendingRange = true;
    horizontalScrollBar()->setRange(min, max + viewport()->width());
    m_extendingRange = false;
  });
  m_shown.push_back(std::string());
}

ProgramEditor::~ProgramEditor() = default;

QWidget* ProgramEditor::gutter() const { return m_gutter; }

qreal ProgramEditor::cellWidth() const {
  return std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')));
}

int ProgramEditor::gutterWidth() const {
  return static_cast<int>(std::ceil(kGutterColumns * cellWidth()));
}

void ProgramEditor::setEditorFont(const QFont& f) {
  setFont(f);
  document()->setDefaultFont(f);
  m_gutter->setFont(f);
  setTabStopDistance(kTabColumns * cellWidth());
  setViewportMargins(gutterWidth(), 0, 0, 0);
  updateMetrics();
  m_gutter->update();
}

void ProgramEditor::updateMetrics() {
  QRect cr = contentsRect();
  m_gutter->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), viewport()->height()));
  if (!isVisible()) return;
  // Whole columns of the font's real advance, which need not be whole pixels.
  int row = std::max(1, fontMetrics().lineSpacing());
  SetEditorMetrics(row, static_cast<int>(std::lround(cellWidth())),
                   static_cast<int>((gutterWidth() + viewport()->width()) / cellWidth()),
                   viewport()->height() / row);
}

void ProgramEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  updateMetrics();
}

void ProgramEditor::updateGutter(const QRect& rect, int dy) {
  if (dy)
    m_gutter->scroll(0, dy);
  else
    m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
}

void ProgramEditor::paintGutter(QPaintEvent* event) {
  QPainter p(m_gutter);
  p.fillRect(event->rect(), Qt::white);
  p.setFont(font());
  p.setPen(Qt::black);
  QFontMetrics metrics(font());
  QTextBlock block = firstVisibleBlock();
  qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
  while (block.isValid() && top <= event->rect().bottom()) {
    qreal height = blockBoundingRect(block).height();
    if (block.isVisible() && top + height >= event->rect().top()) {
      QString number = QString::asprintf("%5d:", block.blockNumber() + 1);
      p.drawText(QPointF(1, top + metrics.ascent()), number);
    }
    top += height;
    block = block.next();
  }
}

void ProgramEditor::contentsChanged(int, int, int) {
  if (m_showing) return;
  m_dirty = true;
  if (m_isInput) haschanged = 1;
  if (onEdited) onEdited();
}

std::vector<std::string> ProgramEditor::documentLines() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(document()->blockCount()));
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    lines.push_back(TextToLine(b.text()));
  return lines;
}

unsigned ProgramEditor::bytePosition(const QString& text, int position) {
  return static_cast<unsigned>(TextToLine(text.left(position)).size());
}

int ProgramEditor::textPosition(const QString& text, unsigned bytes) {
  std::string line;
  int i = 0;
  while (i < text.size() && line.size() < bytes) {
    int units = 1;
    AppendShown(line, codePointAt(text, i, units));
    i += units;
  }
  return i;
}

ProgramEditor::View ProgramEditor::currentView() const {
  QTextCursor c = textCursor();
  View v;
  v.line = static_cast<unsigned>(c.blockNumber() + 1);
  v.npos = bytePosition(c.block().text(), c.positionInBlock());
  v.top = static_cast<unsigned>(std::max(0, verticalScrollBar()->value()) + 1);
  v.indent = static_cast<int>(std::lround(horizontalScrollBar()->value() / cellWidth()));
  return v;
}

void ProgramEditor::takeEdits() {
  WStatus& b = m_buffer;
  if (m_dirty) {
    std::vector<std::string> lines = documentLines();
    ReplaceLines(b, DiffLines(b, lines), lines);
    m_shown = std::move(lines);
    m_dirty = false;
  }
  View v = currentView();
  v.line = std::clamp(v.line, 1u, b.numlines);
  v.top = std::clamp(v.top, 1u, b.numlines);
  b.curline = LineAt(b, v.line);
  b.ncurline = v.line;
  b.npos = std::min<unsigned>(v.npos, static_cast<unsigned>(b.curline->text.size()));
  b.ntopline = v.top;
  b.nindent = v.indent;
  m_view = {b.ncurline, b.npos, b.ntopline, b.nindent};
}

void ProgramEditor::showBuffer() {
  WStatus& b = m_buffer;
  if (!b.firstline) return;
  m_showing = true;
  if (m_dirty) m_shown = documentLines();
  m_dirty = false;
  LineChange change = DiffLines(b, m_shown);
  bool changed = !change.none();
  if (changed) {
    // The old lines of the change are the document's; the new ones the buffer's.
    std::size_t oldCount = change.newCount, newCount = change.oldCount;
    std::vector<std::string> fresh;
    fresh.reserve(newCount);
    const TextStruct* line = b.firstline;
    for (std::size_t i = 0; i < change.first && line; i++) line = line->nextline;
    for (std::size_t i = 0; i < newCount && line; i++, line = line->nextline)
      fresh.push_back(line->text);
    // The texts the change replaces, with the line breaks that go with them:
    // each line's break after it, or, when the change reaches the end of the
    // document, the break before it.
    auto oldBegin = m_shown.begin() + static_cast<std::ptrdiff_t>(change.first);
    auto oldEnd = oldBegin + static_cast<std::ptrdiff_t>(oldCount);
    bool atEnd = change.first + oldCount == m_shown.size();
    auto segment = [&](auto begin, auto end) {
      QString text;
      for (auto it = begin; it != end; ++it) {
        if (atEnd && (change.first > 0 || it != begin)) text.append('\n');
        text.append(LineToText(*it));
        if (!atEnd) text.append('\n');
      }
      return text;
    };
    QString before = segment(oldBegin, oldEnd);
    QString after = segment(fresh.begin(), fresh.end());
    int start = 0;
    if (!atEnd) {
      start = document()->findBlockByNumber(static_cast<int>(change.first)).position();
    } else if (change.first > 0) {
      QTextBlock last = document()->findBlockByNumber(static_cast<int>(change.first) - 1);
      start = last.position() + last.length() - 1;
    }
    // Only what differs is replaced, so that typing stays one step of Undo.
    int head = 0;
    int n = static_cast<int>(std::min(before.size(), after.size()));
    while (head < n && before.at(head) == after.at(head)) head++;
    if (head > 0 && before.at(head - 1).isHighSurrogate()) head--;
    int tail = 0;
    while (tail < n - head &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
      tail++;
    if (tail > 0 && before.at(before.size() - tail).isLowSurrogate()) tail--;
    bool undoable = m_isInput;
    if (!undoable) document()->setUndoRedoEnabled(false);
    QTextCursor c(document());
    c.setPosition(start + head);
    c.setPosition(start + static_cast<int>(before.size()) - tail, QTextCursor::KeepAnchor);
    c.insertText(after.mid(head, after.size() - head - tail));
    if (!undoable) document()->setUndoRedoEnabled(true);
    m_shown.erase(oldBegin, oldEnd);
    m_shown.insert(m_shown.begin() + static_cast<std::ptrdiff_t>(change.first), fresh.begin(),
                   fresh.end());
  }
  View v{b.ncurline, b.npos, b.ntopline, b.nindent};
  applyView(v, changed || !(v.line == m_view.line && v.npos == m_view.npos));
  m_view = v;
  m_showing = false;
}

namespace {

// The last line of a run's output that can no longer change: the one before
// the line printed last and the empty line after it; null when there is none.
const TextStruct* lastFinalLine(const TextStruct* from) {
  auto followers = [](const TextStruct* l) {
    int n = 0;
    for (l = l->nextline; l && n < 2; l = l->nextline) n++;
    return n;
  };
  while (from && followers(from) < 2) from = from->prevline;
  return from;
}

}  // namespace

bool ProgramEditor::showGrowth(std::size_t maxLines) {
  WStatus& b = m_buffer;
  if (!b.firstline) return true;
  // The document shows the buffer up to its final line m_grownTo; what
  // follows it (the last printed line may still grow) is shown again.
  const TextStruct* anchor = m_grownTo;
  const std::size_t index = anchor ? anchor->linenum - 1 : 0;
  if (!anchor || m_dirty || index >= m_shown.size() || m_shown[index] != anchor->text) {
    if (b.numlines <= maxLines) {
      showBuffer();
      const TextStruct* last = b.firstline;
      while (last->nextline) last = last->nextline;
      m_grownTo = lastFinalLine(last);
      return true;
    }
    // A long output not shown yet: the pane starts again from its first line.
    m_showing = true;
    setPlainText(LineToText(b.firstline->text));
    m_shown.assign(1, b.firstline->text);
    m_dirty = false;
    m_grownTo = b.firstline;
    m_showing = false;
    return false;
  }
  m_showing = true;
  std::vector<std::string> fresh;
  const TextStruct* shownLast = anchor;
  const TextStruct* line = anchor->nextline;
  for (; line && fresh.size() < maxLines; line = line->nextline) {
    fresh.push_back(line->text);
    shownLast = line;
  }
  QString text;
  for (const std::string& f : fresh) {
    text.append('\n');
    text.append(LineToText(f));
  }
  QTextBlock block = document()->findBlockByNumber(static_cast<int>(index));
  document()->setUndoRedoEnabled(false);
  QTextCursor c(document());
  c.setPosition(block.position() + block.length() - 1);
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  c.insertText(text);
  document()->setUndoRedoEnabled(true);
  m_shown.resize(index + 1);
  m_shown.insert(m_shown.end(), std::make_move_iterator(fresh.begin()),
                 std::make_move_iterator(fresh.end()));
  const TextStruct* final = lastFinalLine(shownLast);
  if (final && final->linenum > anchor->linenum) m_grownTo = final;
  // The newest lines stay in view, as the output grows; the run's end shows
  // the buffer's own view again.
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  setTextCursor(end);
  ensureCursorVisible();
  m_view = View{};
  m_showing = false;
  return line == nullptr;
}

void ProgramEditor::applyView(const View& v, bool moveCaret) {
  if (moveCaret) {
    QTextBlock block = document()->findBlockByNumber(static_cast<int>(v.line) - 1);
    if (!block.isValid()) block = document()->lastBlock();
    QTextCursor c(block);
    c.setPosition(block.position() + textPosition(block.text(), v.npos));
    setTextCursor(c);
  }
  verticalScrollBar()->setValue(static_cast<int>(v.top) - 1);
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(v.indent * cellWidth())));
}

void ProgramEditor::forgetHistory() {
  document()->clearUndoRedoStacks();
  // Marked modified first, so that unmodified now names the empty history.
  document()->setModified(true);
  document()->setModified(false);
}

void ProgramEditor::scrollAction(bool vertical, int action) {
  WindowMessage m;
  m.kind = vertical ? MessageKind::VScroll : MessageKind::HScroll;
  QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: m.code = ScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: m.code = ScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: m.code = ScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: m.code = ScrollCode::PageDown; break;
    case QAbstractSlider::SliderToMinimum: m.code = ScrollCode::Top; break;
    case QAbstractSlider::SliderToMaximum: m.code = ScrollCode::Bottom; break;
    case QAbstractSlider::SliderMove:
      m.code = ScrollCode::ThumbTrack;
      m.pos = vertical ? bar->sliderPosition() + 1
                       : static_cast<int>(std::lround(bar->sliderPosition() / cellWidth()));
      break;
    default: return;
  }
  // The window procedure moves the view by the frame's rules and sets the bar.
  int before = bar->value();
  if (!WNDPROC(m)) bar->setSliderPosition(before);
}

void ProgramEditor::wheelEvent(QWheelEvent* event) {
  // A notch of the wheel is three lines of the vertical scroll bar's arrows
  // (the caret moves along when it would leave the view above).
  QPoint angle = event->angleDelta();
  bool horizontal = std::abs(angle.x()) > std::abs(angle.y()) ||
                    (event->modifiers() & Qt::ShiftModifier);
  int delta = horizontal ? (angle.x() ? angle.x() : angle.y()) : angle.y();
  m_wheelRest += delta;
  int lines = m_wheelRest / kWheelNotch * kWheelLines;
  m_wheelRest %= kWheelNotch;
  WindowMessage m;
  m.kind = horizontal ? MessageKind::HScroll : MessageKind::VScroll;
  m.code = lines > 0 ? ScrollCode::LineUp : ScrollCode::LineDown;
  for (int i = 0; i < std::abs(lines); i++) WNDPROC(m);
  event->accept();
}

namespace {

// The command of a key of the accelerator table, 0 for none.
int acceleratorOf(const QKeyEvent* e) {
  bool control = e->modifiers() & Qt::ControlModifier;
  bool alt = e->modifiers() & Qt::AltModifier;
  bool shift = e->modifiers() & Qt::ShiftModifier;
  VKey key = VKeyOf(e->key());
  if (key != VKey::None)
    if (int id = TranslateAccelerator(key, 0, control, alt, shift)) return id;
  int c = CharacterOf(e->key(), e->text(), control);
  if (c == 0) return 0;
  if (alt && c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  if (alt || control) return TranslateAccelerator(VKey::None, c, control, alt, shift);
  return 0;
}

}  // namespace

bool ProgramEditor::event(QEvent* e) {
  // The accelerators come before the editor's own shortcuts: Ctrl+Y deletes
  // the line even where the desktop makes it Redo.
  if (e->type() == QEvent::ShortcutOverride && !Running()) {
    if (acceleratorOf(static_cast<QKeyEvent*>(e))) {
      e->accept();
      return true;
    }
  }
  return QPlainTextEdit::event(e);
}

void ProgramEditor::keyPressEvent(QKeyEvent* e) {
  if (Running()) return;
  if (int id = acceleratorOf(e)) {
    WindowMessage m;
    m.kind = MessageKind::Command;
    m.id = id;
    WNDPROC(m);
    return;
  }
  Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  bool plain = mods == Qt::NoModifier;
  bool shifted = mods == Qt::ShiftModifier;
  VKey key = VKeyOf(e->key());
  bool selection = textCursor().hasSelection();
  auto send = [](MessageKind kind, VKey k, int character) {
    WindowMessage m;
    m.kind = kind;
    m.key = k;
    m.character = character;
    WNDPROC(m);
  };
  switch (key) {
    case VKey::End:
    case VKey::Home:
    case VKey::PageUp:
    case VKey::PageDown:
    case VKey::Up:
    case VKey::Down:
    case VKey::Left:
    case VKey::Right:
      if (!plain) break;  // with Shift they select, with Ctrl they go by words: Qt's own
      if (selection) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
      }
      send(MessageKind::KeyDown, key, 0);
      return;
    case VKey::Back:
    case VKey::Delete:
      if (!plain || selection) break;  // a selection goes as a whole; Shift+Delete cuts
      send(MessageKind::KeyDown, key, 0);
      return;
    case VKey::Return:
      if (!(plain || shifted)) break;
      if (selection) textCursor().removeSelectedText();
      send(MessageKind::KeyDown, key, 0);
      return;
    case VKey::Tab:
    case VKey::Escape:
      // Typed as characters below 32: nothing is inserted.
      if (plain || shifted) {
        send(MessageKind::Char, VKey::None, key == VKey::Tab ? '\t' : 27);
        return;
      }
      break;
    case VKey::F1:
      if (mods == Qt::ControlModifier) {
        send(MessageKind::KeyDown, key, 0);
        return;
      }
      break;
    default:
      break;
  }
  // Text typed: each character by the frame's rules, unless it replaces a
  // selection, which Qt does.
  QString text = e->text();
  bool typing = (plain || shifted) && !text.isEmpty() && text.at(0).unicode() >= 32 &&
                text.at(0).unicode() != kDeleteCharacter;
  if (typing && !selection) {
    for (int i = 0; i < text.size();) {
      int units = 1;
      char32_t c = codePointAt(text, i, units);
      send(MessageKind::Char, VKey::None, static_cast<int>(c));
      i += units;
    }
    return;
  }
  if (typing) {
    QTextCursor c = textCursor();
    c.insertText(sanitised(text));
    setTextCursor(c);
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

namespace {

// The first local file of a drop that the editor opens instead of inserting.
QString droppedProgram(const QMimeData* source) {
  if (!source->hasUrls()) return {};
  for (const QUrl& url : source->urls()) {
    if (!url.isLocalFile()) continue;
    QString path = url.toLocalFile();
    if (QFileInfo(path).suffix().compare("qvi", Qt::CaseInsensitive) == 0) return path;
  }
  return {};
}

}  // namespace

bool ProgramEditor::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kLineBytesMime) || !droppedProgram(source).isEmpty() ||
         source->hasText();
}

void ProgramEditor::insertFromMimeData(const QMimeData* source) {
  QString program = droppedProgram(source);
  if (!program.isEmpty()) {
    if (onFileDropped) onFileDropped(program);
    return;
  }
  QString text;
  if (source->hasFormat(kLineBytesMime)) {
    QByteArray bytes = source->data(kLineBytesMime);
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n')) lines.append(LineToText(line.toStdString()));
    text = lines.join('\n');
  } else if (source->hasText()) {
    text = sanitised(source->text());
  } else {
    return;
  }
  textCursor().insertText(text);
  ensureCursorVisible();
}

QMimeData* ProgramEditor::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  QString selected = textCursor().selectedText();
  selected.replace(QChar::ParagraphSeparator, '\n');
  std::string bytes;
  QString plain;
  QStringList lines = selected.split('\n');
  for (int i = 0; i < lines.size(); i++) {
    if (i > 0) {
      bytes.push_back('\n');
      plain.append('\n');
    }
    bytes += TextToLine(lines[i]);
    for (int j = 0; j < lines[i].size();) {
      int units = 1;
      char32_t c = codePointAt(lines[i], j, units);
      appendCodePoint(plain, isMark(c) ? 0xFFFD : c);
      j += units;
    }
  }
  mime->setText(plain);
  mime->setData(kLineBytesMime, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return mime;
}
