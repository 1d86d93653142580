// A buffer's lines as a list of texts, and the smallest change that turns
// one list into another: how a window with an editor of its own keeps the
// buffers and its editors alike without replacing the lines that stayed
// (each keeps what the runner worked out from it).
#pragma once

#include <string>
#include <vector>

struct WStatus;

std::vector<std::string> BufferLines(const WStatus& buffer);

// Lines first .. first + oldCount - 1 (from 0) of the old list become lines
// first .. first + newCount - 1 of the new one; the lines before and after
// are the same in both.
struct LineChange {
  std::size_t first = 0, oldCount = 0, newCount = 0;
  bool none() const { return oldCount == 0 && newCount == 0; }
};
LineChange DiffLines(const std::vector<std::string>& before, const std::vector<std::string>& after);
LineChange DiffLines(const WStatus& before, const std::vector<std::string>& after);

// Makes the buffer's lines those of `after` by the change (from
// DiffLines(buffer, after)). The current line stays the line of its number,
// or the last line; numbers, numlines and maxlen follow.
void ReplaceLines(WStatus& buffer, const LineChange& change, const std::vector<std::string>& after);
