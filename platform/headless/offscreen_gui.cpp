// The offscreen QGuiApplication of batch mode.
#include "platform/headless/offscreen_gui.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

void EnsureOffscreenGui() {
  if (QCoreApplication::instance()) return;
  qInstallMessageHandler(quietMessages);
  // The application keeps references to argc and argv for its whole life,
  // and lives until the process ends.
  static int argc = 3;
  static char name[] = "quorva";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}
