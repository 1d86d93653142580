// The window during a run: the status line and the output pane while a long
// statement works, Escape and the menu's Stop inside it, F6 during a run,
// and saving the graph on the screen or the last one drawn.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QAbstractItemView>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"
#include "engine/text_buffer.h"
#include "platform/qt/client_area.h"
#include "platform/qt/main_window.h"
#include "platform/qt/program_editor.h"
#include "tests/qt/window_fixture.h"

namespace {

// The action of the menu bar shown with the command id.
QAction* menuAction(QuorvaWindow& window, int id) {
  for (QAction* a : window.menuBar()->findChildren<QAction*>())
    if (a->data().toInt() == id && !a->menu()) return a;
  return nullptr;
}

// What a timer saw of the window while a run went on.
struct SeenDuringRun {
  QStringList status;     // the status line texts, in order
  QString output;         // the output pane's text at the last look
  int looks = 0;          // timer ticks during the run
  int inkyPictures = 0;   // grabs of the output pane that showed text
  bool editable = false;  // the input editor took a key
};

class RunWindowTest : public WindowTest {
 protected:
  // Runs the program with the output pane shown; every 50 ms the timer
  // looks at the window, and once `ready` says so it does `act` (once).
  SeenDuringRun runWatching(const std::function<bool(const SeenDuringRun&)>& ready,
                            const std::function<void()>& act, bool lookAtPanes = true) {
    SeenDuringRun seen;
    bool acted = false;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (!Running()) return;
      seen.looks++;
      QString status = window->statusBar()->currentMessage();
      if (seen.status.isEmpty() || seen.status.last() != status) seen.status << status;
      if (lookAtPanes) {
        seen.output = window->client().outputEditor().toPlainText();
        QImage pane = window->client().outputEditor().viewport()->grab().toImage();
        int ink = 0;
        for (int y = 0; y < pane.height(); y += 2)
          for (int x = 0; x < pane.width(); x += 2)
            if (QColor(pane.pixel(x, y)).lightness() < 100) ink++;
        if (ink > 20) seen.inkyPictures++;
      }
      if (!acted && ready(seen)) {
        acted = true;
        act();
      }
    });
    timer.start();
    QVA_OnCommand(kCmdViewOutput);
    QVA_OnCommand(kCmdRun);
    timer.stop();
    return seen;
  }
};

// A program with an edit not saved: two lines printed, then the long
// statement at `line`.
struct LongStatement {
  const char* name;
  const char* program;
  unsigned line;
};

const LongStatement kLongStatements[] = {
    {"mateigen",
     "?1\n?2\nmakemat a\n:rows 90\n:cols 90\nfor i=1 to 90\nfor j=1 to 90\n"
     "a[i][j]=sin(i*j)+1/(i+2*j)\nnext j\nnext i\netol = 0\nmateigen a\n?3\n",
     12},
    {"csimplex",
     "?1\n?2\nmakevect t\n:size 2000\nmakevect y\n:size 2000\nfor i=1 to 2000\n"
     "t[i]=i/200\ny[i]=3*exp(0-0.7*t[i])\nnext i\na=1\nk=1\ncit=1e9\ncsimplex\n"
     ":eq y[i]-a*exp(0-k*t[i])\n:points 2000\n:vary a\n:vary k\n?a\n",
     14},
};

TEST_F(RunWindowTest, LongStatementsShowProgressAndEndOnEscape) {
  for (const LongStatement& c : kLongStatements) {
    SCOPED_TRACE(c.name);
    loadProgram(c.program);
    // An edit not saved: the title shows it before and after the run.
    QTest::keyClick(editor(), Qt::Key_End);
    type(" ");
    std::vector<std::string> program = inputLines();
    ASSERT_EQ(haschanged, 1);
    const QString running = QString("Running: line %1   %2").arg(c.line).arg(c.name);
    QElapsedTimer clock;
    clock.start();
    SeenDuringRun seen = runWatching(
        [&](const SeenDuringRun& s) {
          return s.status.last().startsWith(running) && s.status.last().contains("steps") &&
                 s.status.size() >= 3 && s.inkyPictures >= 3;
        },
        [&] {
          if (const char* dir = std::getenv("QUORVA_SCREENSHOT_DIR"))
            window->grab().save(QString("%1/running-%2.png").arg(dir, c.name));
          // Keys meant for the program are kept out; Escape stops.
          QTest::keyClick(&window->client().inputEditor(), Qt::Key_X);
          QTest::keyClick(editor(), Qt::Key_Escape);
        });
    // The status line followed the statement; the output pane showed the
    // lines printed before it, and was painted again and again.
    ASSERT_GE(seen.status.size(), 3);
    EXPECT_TRUE(seen.status.last().startsWith(running)) << seen.status.last().toStdString();
    EXPECT_TRUE(seen.output.startsWith(QString(27, ' ') + "1\n" + QString(27, ' ') + "2"))
        << seen.output.toStdString();
    EXPECT_GE(seen.inkyPictures, 3);
    // Stopped inside the statement, with the error at its line.
    auto out = linesOf(OutStatus);
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(out[out.size() - 4], "User terminated program execution.");
    EXPECT_EQ(QString::fromStdString(out[out.size() - 2]).trimmed().toStdString(),
              std::to_string(c.line));
    EXPECT_EQ(std::count(out.begin(), out.end(), std::string(27, ' ') + "3"), 0);
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    // The program and its mark of unsaved changes stay.
    EXPECT_EQ(inputLines(), program);
    EXPECT_EQ(haschanged, 1);
    EXPECT_TRUE(shownTitle().contains('*')) << shownTitle().toStdString();
    EXPECT_EQ(window->menuName(), "QVMENU");
    std::printf("[ %s stopped after %lld ms, %d looks ]\n", c.name,
                static_cast<long long>(clock.elapsed()), seen.looks);
  }
}

// The running menu's Stop ends the run as Escape does; F6 during the run
// shows the other pane.
TEST_F(RunWindowTest, StopItemAndSwitchDuringTheRun) {
  loadProgram("?1\ni=0\nlabel a\ni=i+1\ngoto a\n");
  QStringList menu;
  QString paneAfterF6;
  SeenDuringRun seen = runWatching([](const SeenDuringRun& s) { return s.looks >= 3; },
                                   [&] {
                                     for (QAction* a : window->menuBar()->actions())
                                       menu << a->text();
                                     QTest::keyClick(editor(), Qt::Key_F6);
                                     paneAfterF6 = window->editor().objectName();
                                     QAction* stop = menuAction(*window, kCmdStop);
                                     ASSERT_NE(stop, nullptr);
                                     stop->trigger();
                                   });
  EXPECT_EQ(menu, (QStringList{"Running program ... Please WAIT!", "S&top", "&Switch(F6)"}));
  EXPECT_EQ(paneAfterF6, "InputPane");
  auto out = linesOf(OutStatus);
  EXPECT_NE(std::find(out.begin(), out.end(), "User terminated program execution."), out.end());
  EXPECT_EQ(window->menuName(), "QVMENU");
  // The stop was for that run only.
  loadProgram("?5\n");
  QVA_OnCommand(kCmdRun);
  EXPECT_EQ(linesOf(OutStatus).at(0), std::string(27, ' ') + "5");
}

// Answers the next file dialog with a name typed into its name field, as a
// user does; `then` runs once it closed. A question about replacing a file
// is answered No, and the name is typed again.
void answerFileDialog(const QString& path, std::function<void()> then = {}) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  auto dialog = std::make_shared<QPointer<QFileDialog>>();
  auto seen = std::make_shared<bool>(false);
  QObject::connect(timer, &QTimer::timeout, [timer, path, then, dialog, seen] {
    if (*seen && dialog->isNull()) {
      timer->stop();
      timer->deleteLater();
      if (then) then();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box && *seen && box->parentWidget() == dialog->data()) {
      box->reject();
      return;
    }
    auto* files = qobject_cast<QFileDialog*>(modal);
    if (!files || (*seen && files != dialog->data())) return;
    *dialog = files;
    *seen = true;
    if (auto* name = files->findChild<QLineEdit*>("fileNameEdit")) {
      // The name typed wins over the file the dialog's list has selected;
      // typed and accepted in one step, so the list cannot select it again
      // in between.
      for (auto* view : files->findChildren<QAbstractItemView*>()) view->clearSelection();
      name->setText(path);
      QMetaObject::invokeMethod(files, "accept");
    }
  });
  timer->start();
}

// Answers the next message box with OK, keeping its text.
void answerMessageBox(QString& text) {
  whenModal([&text](QWidget* d) {
    auto* box = qobject_cast<QMessageBox*>(d);
    ASSERT_NE(box, nullptr) << d->metaObject()->className();
    text = box->text();
    box->accept();
  });
}

QByteArray fileHead(const QString& path, int n) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(n);
}

// Save graph as while the graph waits, once per format; saving keeps the
// wait, and a click then ends it. File's item saves the last graph after the run.
TEST_F(RunWindowTest, SaveGraphWhileItWaitsAndAfterTheRun) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  loadProgram(
      "graphxy\n:title Sine\n:vary x\n:xl 0\n:xr 6.3\n:yl -1\n:yh 1\n:quick\n:eq sin(x)\n?1\n");
  // Before any graph there is nothing to save.
  QString message;
  answerMessageBox(message);
  QVA_OnCommand(kCmdSaveGraph);
  EXPECT_EQ(message, "No graph has been drawn yet.");
  const QStringList names{"wave.png", "wave.svg", "wave.pdf", "plain"};
  QStringList waitingAfterSave;
  QString waitMenu;
  auto* timer = new QTimer;
  timer->setInterval(30);
  int next = 0;
  bool saving = false;
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    if (gwait == 0 || window->menuName() != "WMENU" || saving || QApplication::activeModalWidget())
      return;
    if (waitMenu.isEmpty())
      for (QAction* a : window->menuBar()->actions()) waitMenu += a->text() + "|";
    if (next < names.size()) {
      saving = true;
      answerFileDialog(dir.filePath(names[next]));
      menuAction(*window, kCmdSaveGraph)->trigger();
      waitingAfterSave << QString("%1:%2").arg(names[next]).arg(gwait > 0 ? "waits" : "ended");
      next++;
      saving = false;
      return;
    }
    timer->stop();
    timer->deleteLater();
    QTest::mouseClick(client(), Qt::LeftButton, {}, QPoint(50, 50));
    if (gwait > 0) QTest::mouseClick(client(), Qt::LeftButton, {}, QPoint(50, 50));
  });
  timer->start();
  QVA_OnCommand(kCmdRun);
  EXPECT_EQ(waitMenu, "Waiting... Signal to continue.|Save &graph as...|S&top|");
  EXPECT_EQ(waitingAfterSave,
            (QStringList{"wave.png:waits", "wave.svg:waits", "wave.pdf:waits", "plain:waits"}));
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[1], std::string(27, ' ') + "1");
  EXPECT_EQ(fileHead(dir.filePath("wave.png"), 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  EXPECT_TRUE(fileHead(dir.filePath("wave.svg"), 4096).contains("<svg"));
  EXPECT_EQ(fileHead(dir.filePath("wave.pdf"), 5), QByteArray("%PDF-"));
  // A name without an extension is saved as PNG.
  EXPECT_EQ(fileHead(dir.filePath("plain.png"), 4096), fileHead(dir.filePath("wave.png"), 4096));
  QImage png(dir.filePath("wave.png"));
  ASSERT_FALSE(png.isNull());
  EXPECT_GT(png.width(), 100);

  // After the run File's item saves the same graph; a wrong extension is
  // refused with a message, and the file is not made.
  answerFileDialog(dir.filePath("again.svg"));
  QVA_OnCommand(kCmdSaveGraph);
  EXPECT_TRUE(fileHead(dir.filePath("again.svg"), 4096).contains("<svg"));
  message.clear();
  answerFileDialog(dir.filePath("again.jpg"), [&] { answerMessageBox(message); });
  QVA_OnCommand(kCmdSaveGraph);
  EXPECT_TRUE(message.startsWith("The graph could not be saved")) << message.toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("again.jpg")));
}

}  // namespace

namespace {

long peakResidentKilobytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A program that prints forever, watched in the output pane: within 10 s it
// ends at the output limit (or by Escape, should it still run then), and the
// window's memory stays bounded.
TEST_F(RunWindowTest, RunawayPrintingEndsAtTheOutputLimit) {
  loadProgram("label a\n?1\ngoto a\n");
  const long before = peakResidentKilobytes();
  QElapsedTimer clock;
  clock.start();
  SeenDuringRun seen = runWatching([&](const SeenDuringRun&) { return clock.elapsed() > 10000; },
                                   [&] { QTest::keyClick(editor(), Qt::Key_Escape); }, false);
  const long grown = peakResidentKilobytes() - before;
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 6u);
  auto tail = std::vector<std::string>(out.end() - 6, out.end());
  auto reported = [&](const char* message) {
    return std::find(tail.begin(), tail.end(), message) != tail.end();
  };
  EXPECT_TRUE(reported("Output too long (more than 1000000 lines).") ||
              reported("User terminated program execution."))
      << out.back();
  EXPECT_LE(out.size(), 1000000u + 5);
  EXPECT_GT(seen.looks, 0);
  // The output pane holds every line as text: about 1 KB a line at most, and
  // twice that under AddressSanitizer (its red zones and the quarantine of
  // freed blocks come on top), besides 64 MB for everything else.
#if defined(__SANITIZE_ADDRESS__)
  constexpr long kKilobytesPerLine = 2;
#else
  constexpr long kKilobytesPerLine = 1;
#endif
  EXPECT_LT(grown, 64 * 1024 + static_cast<long>(out.size()) * kKilobytesPerLine)
      << grown << " KB for " << out.size() << " lines";
  std::printf("[ %zu lines in %lld ms, peak memory grew %ld MB, %d looks ]\n", out.size(),
              static_cast<long long>(clock.elapsed()), grown / 1024, seen.looks);
}

}  // namespace
