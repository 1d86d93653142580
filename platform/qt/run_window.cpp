// The Qt application: creation, the main window's start-up and the message loop.
#include "platform/qt/run_window.h"

#include <QApplication>
#include <clocale>

#include "app/frame.h"
#include "platform/qt/main_window.h"

int RunWindow(int argc, char** argv, const WindowOptions& options) {
  QApplication app(argc, argv);
  // Numbers are printed and read the same way whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Quorva");
  // Desktops match the window to its menu entry, quorva.desktop, by this name.
  QApplication::setDesktopFileName("quorva");
  QApplication::setQuitOnLastWindowClosed(false);
  QuorvaWindow window;
  argpassed = options.file;
  if (!QVA_OnCreate(window, options.welcome)) return 0;
  window.restoreSettings(!options.file.empty());
  window.show();
  if (window.destroyed()) return 0;
  return QApplication::exec();
}
