// The offscreen QGuiApplication of batch mode.
#include "platform/qt/offscreen_gui.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/painter_canvas.h"

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

QGuiApplication* application = nullptr;

// Runs at exit before Qt's own globals go: the application's end releases
// the font configuration it loaded.
void endApplication() {
  delete application;
  application = nullptr;
}

}  // namespace

void EnsureOffscreenGui() {
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(quietMessages);
  // The application keeps references to argc and argv for its whole life.
  static int argc = 3;
  static char name[] = "quorva";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  application = new QGuiApplication(argc, argv);
  // The application sets the user's locale; numbers are printed the same way whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  std::atexit(endApplication);
}

std::unique_ptr<GraphPicture> MakeOffscreenPicture(int width, int height) {
  EnsureOffscreenGui();
  return std::make_unique<PainterCanvas>(width, height, PainterCanvas::defaultFont(),
                                         PainterCanvas::kDefaultTextWidth,
                                         PainterCanvas::kDefaultTextHeight);
}
