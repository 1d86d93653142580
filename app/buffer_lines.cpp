// Buffer lines as texts, and the smallest change between two lists of lines.
#include "app/buffer_lines.h"

#include <algorithm>

#include "app/line_text.h"
#include "engine/text_buffer.h"

// Copies a buffer's linked lines into a list of texts, and edits the linked list to match a new
// set of texts. DiffLines trims the equal lines at both ends and describes what is left as one
// block; ReplaceLines swaps only that block, so the nodes outside it survive. A change fits only
// the buffer and texts it was computed from.
std::vector<std::string> BufferLines(const WStatus& b) {
  std::vector<std::string> lines;
  lines.reserve(b.numlines);
  for (const TextStruct* line = b.firstline; line; line = line->nextline) lines.push_back(line->text);
  return lines;
}

LineChange DiffLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::size_t n = std::min(before.size(), after.size());
  std::size_t head = 0;
  while (head < n && before[head] == after[head]) head++;
  // The tail may use only lines the head left over, or a line would count twice. From {a, a} to
  // {a}, n and head are 1, so tail stays 0 and the result is {1, 1, 0}: one line goes.
  std::size_t tail = 0;
  while (tail < n - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    tail++;
  return {head, before.size() - head - tail, after.size() - head - tail};
}

LineChange DiffLines(const WStatus& before, const std::vector<std::string>& after) {
  std::size_t count = 0;
  const TextStruct* last = nullptr;
  for (const TextStruct* line = before.firstline; line; line = line->nextline) {
    last = line;
    count++;
  }
  std::size_t n = std::min(count, after.size());
  std::size_t head = 0;
  // Testing head < n first keeps line from being null here, since n is at most the number of
  // nodes.
  for (const TextStruct* line = before.firstline; head < n && line->text == after[head];
       line = line->nextline)
    head++;
  std::size_t tail = 0;
  for (const TextStruct* line = last; tail < n - head && line->text == after[after.size() - 1 - tail];
       line = line->prevline)
    tail++;
  return {head, count - head - tail, after.size() - head - tail};
}

void ReplaceLines(WStatus& b, const LineChange& change, const std::vector<std::string>& after) {
  if (change.none()) return;
  // The number is kept, not the pointer, because the current node may be among those deleted
  // below.
  unsigned current = b.ncurline;
  // The line before the change, and the first line after it.
  TextStruct* before = nullptr;
  TextStruct* line = b.firstline;
  for (std::size_t i = 0; i < change.first && line; i++) {
    before = line;
    line = line->nextline;
  }
  for (std::size_t i = 0; i < change.oldCount && line; i++) {
    TextStruct* next = line->nextline;
    delete line;
    line = next;
  }
  TextStruct* following = line;
  TextStruct* previous = before;
  for (std::size_t i = 0; i < change.newCount; i++) {
    auto* fresh = new TextStruct;
    fresh->text = after[change.first + i];
    fresh->prevline = previous;
    if (previous)
      previous->nextline = fresh;
    else
      b.firstline = fresh;
    previous = fresh;
  }
  if (previous)
    previous->nextline = following;
  else
    b.firstline = following;
  if (following) following->prevline = previous;
  if (!b.firstline) b.firstline = new TextStruct;  // a buffer keeps one line at least
  b.curline = nullptr;
  Renumber(b);
  b.curline = LineAt(b, std::clamp(current, 1u, b.numlines));
  b.ncurline = b.curline->linenum;
  b.npos = std::min<unsigned>(b.npos, static_cast<unsigned>(b.curline->text.size()));
  // Only inserted lines are measured, and this loop can raise maxlen but not lower it.
  for (std::size_t i = 0; i < change.newCount; i++)
    b.maxlen = std::max(b.maxlen,
                        static_cast<unsigned>(CharacterCount(after[change.first + i])));
}
