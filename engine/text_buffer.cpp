// Text buffers: line operations and the number format.
#include "engine/errors.h"
#include "engine/text_buffer.h"

#include <cstdio>

#include "engine/host.h"
#include "engine/limits.h"
#include "engine/run_state.h"

// Holds the program and the results as doubly linked lists in which new text goes in before the
// current line. After printing, the current line of the results is therefore the empty one at the
// end, and the line printed last is its prevline, which Moreto and MoreNum lengthen. Because that
// line can still grow, a run hands it to the host only when the next one begins or
// FinishOutputLine is called, and lastLineDone keeps it from being handed over twice.
WStatus InStatus;
WStatus OutStatus;
WStatus* WorkStatus = &InStatus;
int keepoutput = 1;
bool outputLinesBounded = false;
const TextStruct* lastLineDone = nullptr;
bool outputLinePending = false;

void OutputLineDone(const TextStruct* line) {
  if (!outputLinesBounded) return;
  lastLineDone = line;
  host().outputLineDone(line->text);
}

void FinishOutputLine() {
  outputLinePending = false;
  const TextStruct* last = OutStatus.curline ? OutStatus.curline->prevline : nullptr;
  if (last && last != lastLineDone) OutputLineDone(last);
}

namespace {

void freeLines(WStatus& b) {
  TextStruct* line = b.firstline;
  while (line) {
    TextStruct* next = line->nextline;
    delete line;
    line = next;
  }
  b.firstline = b.curline = nullptr;
}

// Only grows: after a deletion maxlen may exceed the longest line left, until ClearWin resets it.
void raiseMaxlen(WStatus& b, std::size_t length) {
  if (length > b.maxlen) b.maxlen = static_cast<unsigned>(length);
}

}  // namespace

void InitBuffers() {
  if (!InStatus.firstline) ClearWin(InStatus, 0);
  if (!OutStatus.firstline) ClearWin(OutStatus, 0);
}

TextStruct* LineAt(const WStatus& b, unsigned n) {
  TextStruct* line = b.firstline;
  while (line && line->linenum != n) line = line->nextline;
  return line;
}

void Renumber(WStatus& b) {
  unsigned n = 0;
  for (TextStruct* line = b.firstline; line; line = line->nextline) line->linenum = ++n;
  b.numlines = n;
  if (b.curline) b.ncurline = b.curline->linenum;
}

void InsertLine(WStatus& b, std::string_view text) {
  if (!b.curline) ClearWin(b, 0);
  // With a limit of 3, numlines starts at 1 and is 4 after three printed lines, so the fourth is
  // refused.
  const bool runOutput = outputLinesBounded && &b == &OutStatus;
  // numlines counts the empty line after the last printed one.
  if (runOutput && b.numlines > kMaxOutputLines) {
    if (errnum != kErrOutputTooLong) RaiseError(kErrOutputTooLong);
    return;
  }
  raiseMaxlen(b, text.size());
  TextStruct* cur = b.curline;
  // The line printed last is final once another one begins.
  if (runOutput) {
    if (cur->prevline && cur->prevline != lastLineDone) OutputLineDone(cur->prevline);
    outputLinePending = true;
  }
  auto* line = new TextStruct;
  line->text.assign(text);
  line->nextline = cur;
  line->prevline = cur->prevline;
  line->linenum = cur->linenum;
  if (cur->prevline) {
    cur->prevline->nextline = line;
  } else {
    b.firstline = line;
    b.nindent = 0;
  }
  cur->prevline = line;
  // Lines from the current one on move down by one; those before keep their numbers.
  for (TextStruct* l = cur; l; l = l->nextline) l->linenum++;
  b.numlines++;
  b.ncurline = cur->linenum;
}

void AppLine(WStatus& b, std::string_view text) {
  if (keepoutput != 0) InsertLine(b, text);
}

void Moreto(WStatus& b, std::string_view text) {
  if (keepoutput == 0) return;
  if (!b.curline || !b.curline->prevline) return;
  TextStruct* last = b.curline->prevline;
  last->text.append(text);
  raiseMaxlen(b, last->text.size());
}

// The longest result, such as -1.7976931348623157081e+308, has 27 characters, so width 28
// right-aligns numbers in a column of constant width.
void pnum(char* buffer, double value) {
  std::snprintf(buffer, kNumberBufferSize, "%28.20g", value);
}

void AppNum(WStatus& b, double value) {
  if (keepoutput == 0) return;  // nothing would be printed: skip the formatting
  char buf[kNumberBufferSize];
  pnum(buf, value);
  AppLine(b, buf);
}

void MoreNum(WStatus& b, double value) {
  if (keepoutput == 0) return;
  char buf[kNumberBufferSize];
  pnum(buf, value);
  Moreto(b, buf);
}

void ClearWin(WStatus& b, int flag) {
  // Both describe the list about to be freed; a new line allocated at the address in lastLineDone
  // would otherwise pass for one already handed over.
  if (&b == &OutStatus) {
    lastLineDone = nullptr;
    outputLinePending = false;
  }
  freeLines(b);
  auto* line = new TextStruct;
  line->linenum = 1;
  b.firstline = b.curline = line;
  b.numlines = b.ntopline = b.ncurline = 1;
  b.npos = 0;
  b.nindent = 0;
  b.maxlen = 0;
  if (&b == &InStatus && flag == 1) MakeInText(b);
  host().bufferChanged(true);
}

void DelLine(WStatus& b) {
  TextStruct* line = b.curline;
  b.npos = 0;
  b.nindent = 0;
  if (!line) return;
  // The last line is emptied, not removed, so the buffer keeps at least one line and curline stays
  // non-null.
  if (!line->nextline) {
    line->text.clear();
  } else {
    if (line->prevline)
      line->prevline->nextline = line->nextline;
    else
      b.firstline = line->nextline;
    line->nextline->prevline = line->prevline;
    b.curline = line->nextline;
    delete line;
    unsigned keepCur = b.ncurline;
    Renumber(b);
    b.ncurline = keepCur;  // left as it was
  }
  host().bufferChanged(false);
}

void MakeInText(WStatus& b) {
  // The template appears whatever keepoutput a run left.
  for (const char* text : {"// Problem definition", "", "start", "", "stop"}) InsertLine(b, text);
  b.ncurline = 4;
  b.ntopline = 1;
  b.npos = 0;
  b.nindent = 0;
  b.curline = LineAt(b, 4);
}
