// Stand-ins for the Programming Assistant and the variables viewer until they exist.
#include "app/assistant_entry.h"

#include "app/frame_window.h"

void ShowProgrammingAssistant() {
  if (MainWindow)
    MainWindow->messageBox("Programming Assistant", "The Programming Assistant is not available.",
                           MessageIcon::Information, MessageButtons::Ok);
}

void ShowVariablesViewer() {
  if (MainWindow)
    MainWindow->messageBox("Variables", "The variables viewer is not available.",
                           MessageIcon::Information, MessageButtons::Ok);
}
