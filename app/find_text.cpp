// Find text and repeat find.
#include "app/find_text.h"

#include "app/frame.h"
#include "app/frame_window.h"
#include "engine/text_buffer.h"

// Keeps the search text in stxt and looks for it line by line in the shown buffer. DoFind fills
// stxt through FINDDLGPROC, and DoSearch reads it, so an empty stxt means there is nothing to
// search for.
void FINDDLGPROC(int button, const std::string& field) {
  if (button == 1)
    stxt = field.substr(0, kMaxSearchLength);
  else
    stxt.clear();
}

void DoFind() {
  if (!MainWindow) return;
  DialogFields fields{{101, ""}};
  int button = MainWindow->dialogBox("FIND", fields);
  FINDDLGPROC(button, fields[101]);
}

bool DoSearch(const TextStruct* start) {
  if (stxt.empty()) return false;
  WStatus& b = *WorkStatus;
  // Starting after the given line lets a repeated search move on instead of finding the same line
  // again.
  TextStruct* line = start ? start->nextline : b.firstline;
  for (; line; line = line->nextline) {
    if (line->text.find(stxt) == std::string::npos) continue;
    b.curline = line;
    b.ncurline = b.ntopline = line->linenum;
    b.npos = 0;
    b.nindent = 0;
    return true;
  }
  return false;
}
