// The window during a run, under Qt's offscreen platform: how often it takes
// its messages and repaints while a long statement works or a program prints
// without end, and how long Escape takes to end the run.
//
// For each program the output pane is shown and the run started; a 10 ms
// timer notes when the window's event loop turns, the output pane's and the
// status bar's paint events are timed, and after `QUORVA_BENCH_SECONDS`
// (default 3) Escape is sent. Printed per program: event-loop turns and
// paints per second, the median and the longest gap between turns and
// between paints, and the time from Escape to the end of the run ("end") and
// to the window showing all of its output ("shown"). Goals: repaint at least
// 5 times a second, end within 100 ms.
// Run: build/bench/quorva_window_repaint_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame.h"
#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "platform/qt/client_area.h"
#include "platform/qt/main_window.h"
#include "platform/qt/program_editor.h"

namespace {

struct Program {
  const char* name;
  const char* text;
};

const Program kPrograms[] = {
    {"mateigen 90 x 90",
     "?1\nmakemat a\n:rows 90\n:cols 90\nfor i=1 to 90\nfor j=1 to 90\n"
     "a[i][j]=sin(i*j)+1/(i+2*j)\nnext j\nnext i\netol = 0\nmateigen a\n"},
    {"csimplex 2000 points",
     "?1\nmakevect t\n:size 2000\nmakevect y\n:size 2000\nfor i=1 to 2000\n"
     "t[i]=i/200\ny[i]=3*exp(0-0.7*t[i])\nnext i\na=1\nk=1\ncit=1e9\ncsimplex\n"
     ":eq y[i]-a*exp(0-k*t[i])\n:points 2000\n:vary a\n:vary k\n"},
    {"printing without end", "label a\n?1\ngoto a\n"},
};

// Times of the paint events a widget receives.
class PaintClock final : public QObject {
 public:
  PaintClock(const QElapsedTimer& clock, std::vector<qint64>& times)
      : m_clock(clock), m_times(times) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && Running()) m_times.push_back(m_clock.nsecsElapsed());
    return false;
  }

 private:
  const QElapsedTimer& m_clock;
  std::vector<qint64>& m_times;
};

struct Gaps {
  double perSecond = 0, medianMs = 0, longestMs = 0;
};

Gaps gaps(const std::vector<qint64>& times, double seconds) {
  Gaps g;
  if (times.size() < 2) return g;
  std::vector<double> d;
  for (std::size_t i = 1; i < times.size(); i++) d.push_back((times[i] - times[i - 1]) / 1e6);
  std::sort(d.begin(), d.end());
  g.perSecond = times.size() / seconds;
  g.medianMs = d[d.size() / 2];
  g.longestMs = d.back();
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir config;
  setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const char* secondsText = std::getenv("QUORVA_BENCH_SECONDS");
  const double seconds = secondsText ? std::atof(secondsText) : 3.0;

  std::printf("%-22s %8s %8s %8s | %8s %8s %8s | %8s %8s\n", "program", "turns/s", "med ms",
              "max ms", "paints/s", "med ms", "max ms", "end ms", "shown ms");
  for (const Program& p : kPrograms) {
    QuorvaWindow window;
    if (!QVA_OnCreate(window, false)) return 1;
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    ClearWin(InStatus, 0);
    LoadLines(InStatus, p.text);
    InStatus.curline = InStatus.firstline;
    InStatus.ncurline = 1;
    window.showBuffers();

    QElapsedTimer clock;
    std::vector<qint64> turns, paints;
    PaintClock paintClock(clock, paints);
    window.client().outputEditor().viewport()->installEventFilter(&paintClock);
    window.statusBar()->installEventFilter(&paintClock);
    qint64 escapeAt = 0, endedAt = 0;
    // The run's end clears the status line, before the window shows the
    // output it has not shown yet.
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, [&](const QString& m) {
      if (m.isEmpty() && escapeAt != 0 && endedAt == 0) endedAt = clock.nsecsElapsed();
    });
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (!Running()) return;
      turns.push_back(clock.nsecsElapsed());
      if (escapeAt == 0 && clock.elapsed() >= seconds * 1000) {
        escapeAt = clock.nsecsElapsed();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QApplication::sendEvent(&window.editor(), &press);
      }
    });
    QVA_OnCommand(kCmdViewOutput);
    clock.start();
    timer.start();
    QVA_OnCommand(kCmdRun);
    const qint64 end = clock.nsecsElapsed();
    timer.stop();
    window.client().outputEditor().viewport()->removeEventFilter(&paintClock);
    window.statusBar()->removeEventFilter(&paintClock);
    const double ran = (escapeAt ? escapeAt : end) / 1e9;
    std::vector<qint64> before;
    for (qint64 t : paints)
      if (!escapeAt || t <= escapeAt) before.push_back(t);
    std::vector<qint64> turnsBefore;
    for (qint64 t : turns)
      if (!escapeAt || t <= escapeAt) turnsBefore.push_back(t);
    Gaps t = gaps(turnsBefore, ran), g = gaps(before, ran);
    std::printf("%-22s %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %8.1f %8.1f\n", p.name,
                t.perSecond, t.medianMs, t.longestMs, g.perSecond, g.medianMs, g.longestMs,
                endedAt ? (endedAt - escapeAt) / 1e6 : 0.0,
                escapeAt ? (end - escapeAt) / 1e6 : 0.0);
    MainWindow = nullptr;
    haschanged = 0;
  }
  return 0;
}
