// Font size selection.
#include "app/font_size.h"

#include "app/frame.h"
#include "app/frame_window.h"

// Hands FontSize to the window, so ChangeFontSize must set it before calling this.
void GetFont() {
  if (MainWindow) MainWindow->setEditorFont(FontSize);
}

void ChangeFontSize(int size) {
  if (!MainWindow) return;
  int id = kFirstFontCommand;
  // Ids follow array positions, not size order: 24 is at index 7, so its id is 127.
  for (int s : kFontSizes) {
    MainWindow->checkMenuItem(id, s == size);
    id++;
  }
  FontSize = size;
  GetFont();
  MainWindow->invalidate(true);
}
