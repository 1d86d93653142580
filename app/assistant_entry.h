// The Programming Assistant (PROG dialog) and the variables viewer (VARS
// dialog), opened by the Program and Variables commands of the frame.
#pragma once

class AssistantDialogs;
class VariablesDialogs;

// Runs the Programming Assistant modally; inserts its statements into the input buffer.
void ShowProgrammingAssistant();
// Runs the variables viewer modally.
void ShowVariablesViewer();

// The dialogs only the window can build: the list PROG, the operand dialog INS
// with its computed layout, and VARS. Each runs modally and sends its events
// to the procedures of assistant/ with ui as their window. The element-entry
// dialogs, help, message boxes and the clipboard go through MainWindow.
class AssistantWindowDialogs {
 public:
  virtual ~AssistantWindowDialogs() = default;
  virtual void runInstructionList(AssistantDialogs& ui) = 0;
  virtual void runOperandDialog(AssistantDialogs& ui) = 0;
  virtual void runVariablesDialog(VariablesDialogs& ui) = 0;
};

// Set by the window when it is created; null without one.
extern AssistantWindowDialogs* AssistantWindow;
