// The editor view over the shown buffer (WorkStatus): painting, caret and input.
#include "app/editor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/frame.h"
#include "app/frame_window.h"
#include "app/key_help.h"
#include "app/line_text.h"
#include "engine/input_files.h"
#include "engine/text_buffer.h"

namespace {

WStatus& shown() { return *WorkStatus; }
// Lengths and columns count characters (lines are UTF-8); npos is the byte
// position of the caret, always at the start of a character.
int lengthOf(const TextStruct* line) {
  return line ? static_cast<int>(CharacterCount(line->text)) : 0;
}
int curLength() { return lengthOf(shown().curline); }
const std::string& curText() {
  static const std::string none;
  return shown().curline ? shown().curline->text : none;
}
// The caret's column: the characters before it.
int column() {
  return static_cast<int>(CharacterCount(std::string_view(curText()).substr(0, shown().npos)));
}
// Puts the caret before character n of the current line (its end at most).
void setColumn(int n) {
  shown().npos = static_cast<unsigned>(CharacterOffset(curText(), static_cast<std::size_t>(std::max(0, n))));
}
int ncurline() { return static_cast<int>(shown().ncurline); }
int ntopline() { return static_cast<int>(shown().ntopline); }
// Row height and column width as divisors: the first paint sets them.
int rowHeight() { return std::max(1, TextHeight); }
int columnWidth() { return std::max(1, TextWidth); }

void repaint() {
  if (MainWindow) MainWindow->invalidate(false);
}

void makeCurrent(TextStruct* line) {
  shown().curline = line;
  shown().ncurline = line->linenum;
}

// On a line reached from another: the caret keeps its column, at most the line's end.
void keepColumn(int col) { setColumn(std::min(col, curLength())); }
void limitColumn() { keepColumn(column()); }

// Caret state of the last SCPos within a paint: shown only when placed.
bool caretPlaced = false;

void measure(EditorSurface& surface) {
  int row = std::max(1, surface.fontHeight() + surface.externalLeading());
  int cell = std::max(1, surface.averageCharWidth());
  SetEditorMetrics(row, cell, surface.clientWidth() / cell, surface.clientHeight() / row);
}

// Backspace at the start of a line: the line joins the end of the previous one.
void joinWithPrevious() {
  WStatus& b = shown();
  TextStruct* line = b.curline;
  TextStruct* prev = line ? line->prevline : nullptr;
  if (!prev) return;
  haschanged = 1;
  int join = lengthOf(prev);
  prev->text += line->text;
  b.maxlen = std::max(b.maxlen, static_cast<unsigned>(lengthOf(prev)));
  prev->nextline = line->nextline;
  if (line->nextline) line->nextline->prevline = prev;
  delete line;
  b.curline = prev;
  Renumber(b);
  setColumn(join);  // the column where the joined text begins
  if (b.ncurline < b.ntopline) b.ntopline = b.ncurline;
  if (column() < b.nindent || column() > b.nindent + winchars - kTextColumn)
    b.nindent = std::max(0, column() - winchars + kScrollStep);
  repaint();
}

// The first step of Left and Backspace.
void moveLeft() {
  if (column() <= 0) return;
  setColumn(column() - 1);
  if (column() < shown().nindent) {
    shown().nindent = std::max(0, shown().nindent - kScrollStep);
    repaint();
  } else {
    SCPos();
  }
}

// Delete, and the second step of Backspace.
void deleteAtCaret() {
  haschanged = 1;
  TextStruct* line = shown().curline;
  if (line && shown().npos < line->text.size()) {
    line->text.erase(shown().npos, CharacterAt(line->text, shown().npos).length);
    PaintLine();
  }
}

void pageBy(int lines, bool forward) {
  WStatus& b = shown();
  TextStruct* line = b.curline;
  for (int i = 0; i < lines && line; i++) {
    TextStruct* next = forward ? line->nextline : line->prevline;
    if (!next) break;
    line = next;
  }
  makeCurrent(line);
  b.npos = 0;
  b.nindent = 0;
  b.ntopline = b.ncurline;
  repaint();
}

void enter() {
  haschanged = 1;
  WStatus& b = shown();
  TextStruct* line = b.curline;
  if (column() == 0) {
    InsertLine(b, "");
    if (ncurline() - ntopline() > winlines - 2) b.ntopline++;
  } else if (line->nextline) {
    std::size_t split = std::min<std::size_t>(b.npos, line->text.size());
    std::string rest = line->text.substr(split);
    makeCurrent(line->nextline);
    InsertLine(b, rest);
    line->text.resize(split);
    makeCurrent(line->nextline);
    b.npos = 0;
    b.nindent = 0;
  } else {
    // On the last line the text after the caret stays where it is.
    auto* added = new TextStruct;
    added->prevline = line;
    line->nextline = added;
    added->linenum = line->linenum + 1;
    b.numlines++;
    makeCurrent(added);
    b.npos = 0;
    b.nindent = 0;
    if (ncurline() - ntopline() > winlines - 2) b.ntopline++;
  }
  repaint();
  if (ncurline() > ntopline() + winlines - 2) {
    b.ntopline++;
    repaint();
  }
}

}  // namespace

void SetEditorMetrics(int row, int cell, int columns, int rows) {
  TextHeight = row;
  TextWidth = cell;
  winchars = columns;
  winlines = rows;
}

void UpDateScrolls() {
  if (!MainWindow) return;
  const WStatus& b = shown();
  MainWindow->setScrollBar(ScrollBar::Vertical, 1, static_cast<int>(b.numlines), ntopline());
  MainWindow->setScrollBar(ScrollBar::Horizontal, 0, static_cast<int>(b.maxlen), b.nindent);
}

void SCPos() {
  if (!MainWindow) return;
  const WStatus& b = shown();
  MainWindow->setCaretPos((column() + kTextColumn - b.nindent) * TextWidth,
                          (ncurline() - ntopline()) * TextHeight + 1);
  caretPlaced = b.nindent <= column();
  MainWindow->showCaret(caretPlaced);
}

void PaintSLine(EditorSurface& surface, const TextStruct& line) {
  int row = static_cast<int>(line.linenum) - ntopline();
  int top = row * TextHeight + 1;
  surface.fillRect(0, top, (winchars + 1) * TextWidth, top + TextHeight, kBackground);
  char number[16];
  std::snprintf(number, sizeof number, "%5d:", static_cast<int>(line.linenum));
  surface.drawText(1, top, number, kTextColour);
  // Only the first character counts: " //" stays black.
  Rgb colour = !line.text.empty() && line.text[0] == '/' ? kCommentColour : kTextColour;
  int indent = shown().nindent;
  if (lengthOf(&line) > indent)
    surface.drawText(kTextColumn * TextWidth + 1, top,
                     std::string_view(line.text).substr(
                         CharacterOffset(line.text, static_cast<std::size_t>(indent))),
                     colour);
}

void QVA_OnPaint(EditorSurface& surface) {
  UpDateScrolls();
  measure(surface);
  if (hascaret) MainWindow->destroyCaret();
  MainWindow->createCaret(kCaretWidth, TextHeight);
  MainWindow->showCaret(false);
  hascaret = 1;
  caretPlaced = false;

  const WStatus& b = shown();
  TextStruct* line = b.curline;
  while (line && line->prevline && static_cast<int>(line->linenum) > ntopline())
    line = line->prevline;
  int j = winlines;
  bool placed = false;
  while (line) {
    if (line == b.curline) {
      SCPos();
      placed = caretPlaced;
    }
    PaintSLine(surface, *line);
    j--;
    line = line->nextline;
    if (j < 0) break;
  }
  if (j > 0)
    surface.fillRect(0, (winlines - j) * TextHeight + 1, (winchars + 1) * TextWidth,
                     (winlines + 1) * TextHeight + 1, kBackground);
  // The caret shows where it was placed; it stays hidden when the current
  // line is outside the rows painted or its column is scrolled off.
  MainWindow->showCaret(placed);
}

void PaintLine() {
  if (!MainWindow) return;
  if (hascaret) MainWindow->showCaret(false);
  MainWindow->withClientSurface([](EditorSurface& s) {
    if (WorkStatus->curline) PaintSLine(s, *WorkStatus->curline);
  });
  SCPos();
}

void QVA_OnKey(VKey key) {
  WStatus& b = shown();
  if (!b.curline) return;
  if (key == VKey::F1) DoKeyHelp();
  if (key == VKey::End) {
    setColumn(curLength());
    b.nindent = std::max(0, column() - winchars + kScrollStep);
    repaint();
  }
  if (key == VKey::PageUp) pageBy(winlines, false);
  if (key == VKey::PageDown) pageBy(winlines, true);
  if (key == VKey::Home) {
    b.npos = 0;
    if (b.nindent == 0) {
      PaintLine();
    } else {
      b.nindent = 0;
      repaint();
    }
  }
  if (key == VKey::Up && b.curline->prevline) {
    int col = column();
    makeCurrent(b.curline->prevline);
    if (curLength() < col) {
      setColumn(curLength());
      b.nindent = std::max(0, column() - winchars);
      repaint();
    } else {
      setColumn(col);
    }
    if (b.ncurline < b.ntopline) {
      b.ntopline = b.ncurline;
      repaint();
    }
    SCPos();
  }
  if (key == VKey::Down && b.curline->nextline) {
    int col = column();
    makeCurrent(b.curline->nextline);
    if (curLength() < col) {
      b.npos = 0;
      b.nindent = 0;
      repaint();
    } else {
      setColumn(col);
    }
    if (ncurline() > ntopline() + winlines - 2) {
      b.ntopline++;
      repaint();
    }
    SCPos();
  }
  if (key == VKey::Back) {
    // At the start of a line Backspace joins the line to the previous one;
    // elsewhere it is Left followed by Delete.
    if (column() == 0) {
      joinWithPrevious();
      return;
    }
    moveLeft();
    deleteAtCaret();
    return;
  }
  if (key == VKey::Left) moveLeft();
  if (key == VKey::Right && curLength() > column()) {
    setColumn(column() + 1);
    if (column() > b.nindent + winchars - kTextColumn) {
      b.nindent += kScrollStep;
      repaint();
    } else {
      SCPos();
    }
  }
  if (key == VKey::Delete) deleteAtCaret();
  if (key == VKey::Return) enter();
}

void QVA_OnChar(int character) {
  haschanged = 1;
  // Control codes are not text; neither is a character the editor could not
  // show as itself (a line separator, say).
  if (character < 32 || character > static_cast<int>(kLastCodePoint) ||
      !ShownAsItself(static_cast<char32_t>(character)))
    return;
  WStatus& b = shown();
  if (!b.curline) return;
  if (static_cast<unsigned>(curLength()) == b.maxlen) b.maxlen++;
  limitColumn();
  std::string bytes;
  AppendShown(bytes, static_cast<char32_t>(character));
  b.curline->text.insert(b.npos, bytes);
  b.npos += static_cast<unsigned>(bytes.size());
  PaintLine();
  if (column() + kTextColumn - b.nindent > winchars - 2) {
    b.nindent += kScrollStep;
    repaint();
  }
}

void QVA_OnLButtonDown(int x, int y) {
  WStatus& b = shown();
  int target = ntopline() + std::max(0, y) / rowHeight();
  target = std::min(target, static_cast<int>(b.numlines));
  TextStruct* line = b.firstline;
  while (line && line->nextline && static_cast<int>(line->linenum) < target) line = line->nextline;
  if (!line) return;
  makeCurrent(line);
  if (x > kTextColumn * TextWidth)
    setColumn((x - kTextColumn * TextWidth) / columnWidth() + b.nindent);
  else
    b.npos = 0;
  SCPos();
}

void QVA_OnVScroll(ScrollCode code, int pos) {
  WStatus& b = shown();
  switch (code) {
    case ScrollCode::LineUp:
      if (b.ntopline > 1) b.ntopline--;
      break;
    case ScrollCode::LineDown:
      if (b.ntopline != b.numlines) {
        b.ntopline++;
        if (b.ntopline > b.ncurline && b.curline && b.curline->nextline) {
          int col = column();
          makeCurrent(b.curline->nextline);
          keepColumn(col);
        }
      }
      break;
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack: {
      int n = std::clamp(pos, 1, static_cast<int>(b.numlines));
      TextStruct* line = LineAt(b, static_cast<unsigned>(n));
      if (line) {
        int col = column();
        b.ntopline = static_cast<unsigned>(n);
        makeCurrent(line);
        keepColumn(col);
      }
      break;
    }
    default:
      break;
  }
  repaint();
}

void QVA_OnHScroll(ScrollCode code, int pos) {
  WStatus& b = shown();
  switch (code) {
    case ScrollCode::LineUp:
      if (b.nindent > 0) b.nindent--;
      break;
    case ScrollCode::LineDown:
      if (b.nindent != static_cast<int>(b.maxlen)) b.nindent++;
      break;
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack:
      b.nindent = std::clamp(pos, 0, static_cast<int>(b.maxlen));
      break;
    default:
      break;
  }
  repaint();
}
