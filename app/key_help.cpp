// Keyword help for the current line of the input buffer.
#include "app/key_help.h"

#include <algorithm>

#include "app/frame_window.h"
#include "engine/text_buffer.h"

std::string KeywordOf(const std::string& line) {
  if (line.empty()) return {};
  // The first character always belongs to the keyword, even a blank.
  std::size_t end = std::max<std::size_t>(1, std::min(line.find_first_of(" ="), line.size()));
  return line.substr(0, std::min<std::size_t>(end, kMaxKeywordLength));
}

void DoKeyHelp() {
  if (!MainWindow) return;
  if (WorkStatus == &OutStatus) {
    MainWindow->messageBox("Help on Keyword",
                           "Move to the line in the input windowwhich starts with the keyword "
                           "you wanthelp on first.",
                           MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  const TextStruct* line = InStatus.curline;
  MainWindow->showHelp(line ? KeywordOf(line->text) : std::string());
}
