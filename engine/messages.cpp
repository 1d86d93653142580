// The string table, read from the embedded resources/strings.txt.
#include "engine/messages.h"

#include <cstddef>
#include <cstdlib>
#include <map>
#include <string>

// Parses the embedded text once, on the first lookup, into a map whose values are views into that
// text, so lookups copy no message and returned views stay valid until the program ends.
extern const char kStringTableText[];
extern const std::size_t kStringTableText_size;

namespace {

// Lines "NUMBER TEXT"; lines starting with '#' are comments.
const std::map<int, std::string_view>& table() {
  static const std::map<int, std::string_view> strings = [] {
    std::map<int, std::string_view> m;
    std::string_view all(kStringTableText, kStringTableText_size);
    while (!all.empty()) {
      std::size_t end = all.find('\n');
      std::string_view line = all.substr(0, end);
      // A last line without a newline must end the loop here: npos + 1 wraps to 0 and would yield
      // the same text forever.
      all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line[0] == '#') continue;
      std::size_t blank = line.find(' ');
      if (blank == std::string_view::npos) continue;
      // atoi needs a terminated string, which a view is not; a non-numeric key becomes 0.
      int number = std::atoi(std::string(line.substr(0, blank)).c_str());
      // A repeated number keeps its last text.
      m[number] = line.substr(blank + 1);
    }
    return m;
  }();
  return strings;
}

}  // namespace

std::string_view MessageString(int number) {
  auto it = table().find(number);
  return it == table().end() ? std::string_view() : it->second;
}

// Error 11 reads string 20.
std::string_view ErrorMessage(unsigned n) { return MessageString(static_cast<int>(n) + 9); }
