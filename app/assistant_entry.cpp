// The Program and Variables commands: the assistant's and the viewer's
// dialogs on the main window.
#include "app/assistant_entry.h"

#include "app/frame_window.h"
#include "assistant/programming_assistant.h"
#include "assistant/variables_viewer.h"

AssistantWindowDialogs* AssistantWindow = nullptr;

namespace {

// What PROG, INS and VARS ask of the window, on the main window.
class FrameAssistantDialogs final : public AssistantDialogs, public VariablesDialogs {
 public:
  void runOperandDialog() override {
    if (AssistantWindow) AssistantWindow->runOperandDialog(*this);
  }
  // COLDLGPROC handles OK only: any other way of closing gives an empty entry,
  // which ends the entry loop.
  std::string runEntryDialog(EntryDialog which) override {
    if (!MainWindow) return {};
    DialogFields fields{{kEntryFieldId, ""}};
    if (MainWindow->dialogBox(EntryDialogName(which), fields) != 1) return {};
    return ColOk(fields[kEntryFieldId]);
  }
  void showHelpKeyword(const std::string& keyword) override {
    if (MainWindow) MainWindow->showHelp(keyword);
  }
  void showInformation(const std::string& caption, const std::string& text) override {
    if (MainWindow)
      MainWindow->messageBox(caption, text, MessageIcon::Information, MessageButtons::Ok);
  }
  void linesInserted() override {
    if (MainWindow) MainWindow->invalidate(false);
  }
  bool setClipboardText(const std::string& text) override {
    return MainWindow && MainWindow->setClipboardText(text);
  }
};

FrameAssistantDialogs& dialogs() {
  static FrameAssistantDialogs d;
  return d;
}

}  // namespace

void ShowProgrammingAssistant() {
  if (AssistantWindow) AssistantWindow->runInstructionList(dialogs());
}

void ShowVariablesViewer() {
  if (AssistantWindow) AssistantWindow->runVariablesDialog(dialogs());
}
