// File dialogs and the save question.
#include "app/file_commands.h"

#include "app/frame.h"
#include "engine/input_files.h"

namespace {
// Wraps the window's file dialogs around reading and writing the input and output, and asks about
// saving before input is lost. Each command edits a local path, so a cancelled dialog leaves
// saveiname and saveoname as they were. AskSave relies on the result of SaveInputAs to decide
// whether its caller may go on.
const char kInputFilter[] = "QV input(*.QVI)";
const char kInputPattern[] = "*.qvi";
const char kOutputFilter[] = "QV output(*.QVO)";
const char kOutputPattern[] = "*.qvo";
}  // namespace

bool SaveInputAs() {
  if (!MainWindow) return false;
  std::string path = saveiname;
  if (!MainWindow->fileDialog(FileDialogKind::Save, kInputFilter, kInputPattern, path))
    return false;
  saveiname = path;
  if (!SaveInput(saveiname)) return false;
  // Reached only after a successful save, so a name that could not be written is not added to the
  // recent files.
  NoteRecentFile(saveiname);
  return true;
}

void SaveOutput() {
  if (!MainWindow) return;
  std::string path = saveoname;
  if (!MainWindow->fileDialog(FileDialogKind::Save, kOutputFilter, kOutputPattern, path)) return;
  saveoname = path;
  if (saveoname.empty()) return;
  WriteOutput(saveoname);
}

bool LoadInput() {
  if (!MainWindow) return false;
  std::string path;
  // The file is read only if the dialog was confirmed.
  return MainWindow->fileDialog(FileDialogKind::Open, kInputFilter, kInputPattern, path) &&
         ReadInput(path);
}

MessageAnswer AskSave() {
  // With no window nobody can be asked, so the answer lets the caller go on without saving.
  if (!MainWindow) return MessageAnswer::No;
  std::string file =
      saveiname.empty() ? std::string("The input has no file name yet.") : "Input file: " + saveiname;
  MessageAnswer answer = MainWindow->messageBoxWithDetail("QV: Your input may be lost!",
                                                          "Do you want to save it?", file,
                                                          MessageIcon::Warning,
                                                          MessageButtons::YesNoCancel);
  if (answer == MessageAnswer::Yes && !SaveInputAs()) return MessageAnswer::Cancel;
  return answer;
}
