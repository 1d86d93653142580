// The template table, read from the embedded resources/templates.txt.
#include "assistant/template_table.h"

#include <cstddef>
#include <string_view>
#include <vector>

// Splits the embedded text into lines on first use and hands out copies by id, which is 1100 plus
// the line's position among the kept ones.
extern const char kTemplateTableText[];
extern const std::size_t kTemplateTableText_size;

namespace {

// Every line that does not start with '#' is one entry, numbered from 1100 on.
const std::vector<std::string_view>& entries() {
  static const std::vector<std::string_view> lines = [] {
    std::vector<std::string_view> v;
    std::string_view all(kTemplateTableText, kTemplateTableText_size);
    while (!all.empty()) {
      std::size_t end = all.find('\n');
      std::string_view line = all.substr(0, end);
      all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Blank lines are kept and take an id, so adding or removing one before the first template
      // moves it away from its fixed id 1113.
      if (!line.empty() && line[0] == '#') continue;
      v.push_back(line);
    }
    return v;
  }();
  return lines;
}

}  // namespace

std::string TemplateLine(int id) {
  if (id < kTemplateNotesId || id >= TemplateTableEnd()) return {};
  // The check above keeps the index in range: id 1113 reads index 13.
  std::string_view line = entries()[static_cast<std::size_t>(id - kTemplateNotesId)];
  return std::string(line.substr(0, kMaxTemplateLineLength));
}

int TemplateTableEnd() { return kTemplateNotesId + static_cast<int>(entries().size()); }
