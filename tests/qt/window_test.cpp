// The Qt main window under the offscreen platform: menus, typing, running,
// the dialogs of a run, the Escape stop, the graph wait, help, and the
// rendered picture of the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/editor.h"
#include "app/frame.h"
#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "platform/qt/client_area.h"
#include "platform/qt/help_window.h"
#include "platform/qt/main_window.h"
#include "platform/qt/program_editor.h"
#include "platform/qt/resource_dialog.h"
#include "tests/qt/window_fixture.h"


namespace {

TEST_F(WindowTest, TitleMenusAndCheckMark) {
  EXPECT_EQ(window->windowHandle()->title(), "Quorva");
  QStringList bar;
  for (QAction* a : window->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{"&File", "&Editor", "&Program", "&Run", "&View", "&Debug",
                              "&Switch(F6)", "&Help"}));
  int checked = 0;
  for (QAction* a : window->menuBar()->findChildren<QAction*>())
    if (a->isChecked()) {
      checked++;
      EXPECT_EQ(a->data().toInt(), 123);
    }
  EXPECT_EQ(checked, 1);
}

// Line numbers in black, a comment line in pure blue, white elsewhere, and
// the caret 2 pixels wide at its column.
TEST_F(WindowTest, PaintedPictureOfTheEditor) {
  QImage image = picture();
  const int h = TextHeight, w = TextWidth;
  ASSERT_GT(h, 0);
  ASSERT_GT(w, 0);
  auto rowHas = [&](int row, int x0, int x1, QRgb colour) {
    for (int y = row * h + 1; y < (row + 1) * h + 1; y++)
      for (int x = x0; x < x1; x++)
        if (image.pixel(x, y) == colour) return true;
    return false;
  };
  auto rowInk = [&](int row, int x0, int x1, auto isInk) {
    int n = 0;
    for (int y = row * h + 1; y < (row + 1) * h + 1; y++)
      for (int x = x0; x < x1; x++)
        if (isInk(QColor(image.pixel(x, y)))) n++;
    return n;
  };
  auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
  auto dark = [](QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; };
  // Row 0: "    1:" dark in the number field, "// Problem definition" blue.
  EXPECT_GT(rowInk(0, 0, 6 * w, dark), 0);
  EXPECT_EQ(rowInk(0, 0, 6 * w, blue), 0);
  EXPECT_GT(rowInk(0, 7 * w, 30 * w, blue), 0);
  // Row 2: "start", a statement keyword, is in its quiet colour, not blue.
  auto ink = [](QColor c) { return c.lightness() < 160; };
  EXPECT_GT(rowInk(2, 7 * w, 13 * w, ink), 0);
  EXPECT_EQ(rowInk(2, 7 * w, 13 * w, blue), 0);
  // Row 3 is empty; the caret, 2 pixels wide and a row high, stands before
  // its first column.
  const double cell = editor()->cellWidth();
  int left = -1, right = -1;
  for (int x = 0; x < 10 * w; x++) {
    if (QColor(image.pixel(x, 3 * h + h / 2)) != QColor(Qt::black)) continue;
    if (left < 0) left = x;
    right = x;
  }
  ASSERT_GE(left, 0);
  EXPECT_NEAR(left, 7 * cell, 2);
  EXPECT_EQ(right - left + 1, 2);
  for (int y = 3 * h + 1; y < 4 * h + 1; y++)
    EXPECT_EQ(QColor(image.pixel(left, y)), QColor(Qt::black)) << y;
  EXPECT_NE(QColor(image.pixel(left, 3 * h - 1)), QColor(Qt::black));
  EXPECT_NE(QColor(image.pixel(left, 4 * h + 2)), QColor(Qt::black));
  // The background is white beyond the text.
  EXPECT_TRUE(rowHas(10, 0, 40 * w, qRgb(255, 255, 255)));
  EXPECT_EQ(rowInk(10, 7 * w, 40 * w, dark), 0);
}

TEST_F(WindowTest, TypeRunAndReadTheOutput) {
  type("?6*7");
  EXPECT_EQ(InStatus.curline->text, "?6*7");
  EXPECT_EQ(haschanged, 1);
  QTest::keyClick(editor(), Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(WorkStatus, &OutStatus);
  EXPECT_EQ(window->menuName(), "QVMENU");
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0], std::string(26, ' ') + "42");
  picture();
  // F6 switches back to the input.
  QTest::keyClick(editor(), Qt::Key_F6);
  EXPECT_EQ(WorkStatus, &InStatus);
}

TEST_F(WindowTest, KeysEditTheBuffer) {
  loadProgram("abc\n");
  QTest::keyClick(editor(), Qt::Key_End);
  QTest::keyClick(editor(), Qt::Key_Backspace);
  QTest::keyClick(editor(), Qt::Key_Return);
  type("xy");
  QTest::keyClick(editor(), Qt::Key_Y, Qt::ControlModifier);  // Delete line
  EXPECT_EQ(linesOf(InStatus), (std::vector<std::string>{"ab", ""}));
}

// Each editing key on the line "abc" with the caret after "a", pressed as the
// user presses it: the key's own text never reaches the program.
TEST_F(WindowTest, EditingKeysTable) {
  struct Case {
    const char* name;
    Qt::Key key;
    std::vector<std::string> lines;
    unsigned line, npos;
  };
  const Case kCases[] = {
      {"delete removes the character at the caret", Qt::Key_Delete, {"ac", "x", ""}, 1, 1},
      {"backspace removes the character before it", Qt::Key_Backspace, {"bc", "x", ""}, 1, 0},
      {"enter splits the line", Qt::Key_Return, {"a", "bc", "x", ""}, 2, 0},
      {"left", Qt::Key_Left, {"abc", "x", ""}, 1, 0},
      {"right", Qt::Key_Right, {"abc", "x", ""}, 1, 2},
      {"home", Qt::Key_Home, {"abc", "x", ""}, 1, 0},
      {"end", Qt::Key_End, {"abc", "x", ""}, 1, 3},
      {"down onto a shorter line goes to its start", Qt::Key_Down, {"abc", "x", ""}, 2, 1},
      {"page down", Qt::Key_PageDown, {"abc", "x", ""}, 3, 0},
      {"escape types nothing", Qt::Key_Escape, {"abc", "x", ""}, 1, 1},
      {"tab types nothing", Qt::Key_Tab, {"abc", "x", ""}, 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    loadProgram("abc\nx\n");
    InStatus.npos = 1;
    window->showBuffers();
    pressKey(editor(), c.key);
    EXPECT_EQ(linesOf(InStatus), c.lines);
    EXPECT_EQ(InStatus.ncurline, c.line);
    EXPECT_EQ(InStatus.npos, c.npos);
  }
}

// Page Up, Page Down and Delete, then Save input: the file holds the line
// without its first character and nothing else.
TEST_F(WindowTest, DeleteThenSaveWritesNoControlCharacter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  saveiname = (dir.path() + "/ab.qvi").toStdString();
  loadProgram("ab\n");
  pressKey(editor(), Qt::Key_PageUp);
  pressKey(editor(), Qt::Key_PageDown);
  pressKey(editor(), Qt::Key_PageUp);
  pressKey(editor(), Qt::Key_Delete);
  QVA_OnCommand(kCmdSaveInput);
  QFile saved(QString::fromStdString(saveiname));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toStdString(), "b\r\n");
  saveiname.clear();
}

// After a template is inserted (here one whose matrix rows are entered in a
// third dialog), the keyboard goes to the editor again.
TEST_F(WindowTest, FocusReturnsToTheEditorAfterTheAssistant) {
  loadProgram("stop\n");
  DialogScript script;
  script.on("PROG", [](QWidget* d) {
    auto* list = d->findChild<QListWidget*>("101");
    auto found = list->findItems("Matrix: Define one and provide its elements.", Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    emit list->itemDoubleClicked(found.first());
  });
  script.on("INS", [](QWidget* d) {
    d->findChild<QLineEdit*>("201")->setText("m");
    d->findChild<QLineEdit*>("202")->setText("1");
    d->findChild<QLineEdit*>("203")->setText("2");
    pressButton(d, 1);
  });
  script.on("COLM", [](QWidget* d) {
    d->findChild<QLineEdit*>("101")->setText("1;2");
    pressButton(d, 1);
  });
  script.on("COLM", [](QWidget* d) { pressButton(d, 1); });
  // Back in the list, the editor shows the lines inserted.
  QString shownWhileOpen;
  script.on("PROG", [this, &shownWhileOpen](QWidget* d) {
    shownWhileOpen = editor()->toPlainText();
    pressButton(d, 2);
  });
  script.start();
  QVA_OnCommand(kCmdProgram);
  QApplication::processEvents();
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(shownWhileOpen, "defmat m\n:rows 1\n:cols 2\n:1;2\nstop\n");
  EXPECT_EQ(linesOf(InStatus),
            (std::vector<std::string>{"defmat m", ":rows 1", ":cols 2", ":1;2", "stop", ""}));
  EXPECT_EQ(QApplication::focusWidget(), editor());
  EXPECT_EQ(QApplication::activeWindow(), window.get());
  type("x");
  EXPECT_EQ(InStatus.curline->text, "xstop");
}

TEST_F(WindowTest, ClickPlacesTheCaret) {
  loadProgram("first\nsecond line\nthird\n");
  QApplication::processEvents();
  const double cell = editor()->cellWidth();
  QTest::mouseClick(viewport(), Qt::LeftButton, {},
                    QPoint(static_cast<int>(1 + 3 * cell + 2), TextHeight + 3));
  window->takeEdits();
  EXPECT_EQ(InStatus.ncurline, 2u);
  EXPECT_EQ(InStatus.npos, 3u);
  // A click on the line numbers puts the caret at the start of that line.
  QTest::mouseClick(editor()->gutter(), Qt::LeftButton, {}, QPoint(5, 2 * TextHeight + 3));
  EXPECT_EQ(InStatus.ncurline, 3u);
  EXPECT_EQ(InStatus.npos, 0u);
  EXPECT_EQ(editor()->textCursor().blockNumber(), 2);
  EXPECT_EQ(editor()->textCursor().positionInBlock(), 0);
}

TEST_F(WindowTest, EvaluateDialog) {
  whenModal([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Evaluate Expression");
    EXPECT_EQ(d->findChild<QLineEdit*>("101")->accessibleName(),
              "Please enter the expression to evaluate:");
    d->findChild<QLineEdit*>("101")->setText("2^10");
    pressButton(d, 1);
  });
  QTest::keyClick(editor(), Qt::Key_F7, Qt::ControlModifier);
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], "Evaluating:");
  EXPECT_EQ(out[2], std::string(24, ' ') + "1024");
}

TEST_F(WindowTest, ReadValueDialogDuringARun) {
  loadProgram("readtext Width of the beam:\nreadvalue w\n?w\n");
  whenModal([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Enter a value");
    EXPECT_EQ(d->findChild<QLabel*>("200")->text(), "Width of the beam:");
    d->findChild<QLineEdit*>("101")->setText("2*pi");
    pressButton(d, 1);
  });
  QVA_OnCommand(kCmdRun);
  EXPECT_EQ(linesOf(OutStatus)[0], "        6.283185307179586232");
}

TEST_F(WindowTest, PauseDialogCancelStopsTheRun) {
  loadProgram("pause\n?1\n");
  whenModal([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Pausing...");
    pressButton(d, 2);
  });
  QVA_OnCommand(kCmdRun);
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[1], "User terminated program execution.");
  EXPECT_EQ(out[3], "     1");
}

// showoutput shows the output pane during the run: the lines printed so far
// are there while the program pauses.
TEST_F(WindowTest, ShowOutputShowsThePrintedLinesDuringTheRun) {
  loadProgram("?6*7\nshowoutput\npause\n?1\n");
  QString shown;
  QString pane;
  whenModal([&](QWidget* d) {
    pane = window->editor().objectName();
    shown = window->editor().toPlainText();
    pressButton(d, 1);
  });
  QVA_OnCommand(kCmdRun);
  EXPECT_EQ(pane, "OutputPane");
  EXPECT_TRUE(shown.startsWith(QString(26, ' ') + "42\n")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("     1\n"));
}

TEST_F(WindowTest, EscapeStopsAnEndlessLoop) {
  loadProgram("start\nlabel a\ngoto a\n");
  QTimer::singleShot(200, [this] {
    QTest::keyClick(editor(), Qt::Key_Escape);
  });
  QVA_OnCommand(kCmdRun);
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[1], "User terminated program execution.");
  EXPECT_EQ(window->menuName(), "QVMENU");
}

TEST_F(WindowTest, GraphWaitsForAClick) {
  loadProgram(
      "graphxy\n:title Sine\n:vary x\n:xl 0\n:xr 6.3\n:yl -1\n:yh 1\n:quick\n:eq sin(x)\n?1\n");
  bool sawWaiting = false;
  QImage graph;
  auto* timer = new QTimer;
  timer->setInterval(30);
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    if (gwait == 0 || window->menuName() != "WMENU") return;
    sawWaiting = true;
    graph = picture();
    timer->stop();
    timer->deleteLater();
    // An arrow key does not end the wait; a click does.
    QTest::keyClick(client(), Qt::Key_Down);
    QTest::mouseClick(client(), Qt::LeftButton, {}, QPoint(50, 50));
    if (gwait > 0) QTest::mouseClick(client(), Qt::LeftButton, {}, QPoint(50, 50));
  });
  timer->start();
  QVA_OnCommand(kCmdRun);
  EXPECT_TRUE(sawWaiting);
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], "(Performing 'graphxy')");
  EXPECT_EQ(out[1], std::string(27, ' ') + "1");
  // The graph drew dark lines on the client area.
  int dark = 0;
  for (int y = 0; y < graph.height(); y += 2)
    for (int x = 0; x < graph.width(); x += 2)
      if (QColor(graph.pixel(x, y)).lightness() < 100) dark++;
  EXPECT_GT(dark, 50);
}

TEST_F(WindowTest, TourRunsInTheWindow) {
  ASSERT_TRUE(ReadInput(QUORVA_EXAMPLES_DIR "/tour.qvi"));
  QTest::keyClick(editor(), Qt::Key_R, Qt::AltModifier);
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[out.size() - 2], "Program completed without error.");
  EXPECT_EQ(WorkStatus, &OutStatus);
  picture();
}

TEST_F(WindowTest, HelpContentsAndKeyword) {
  QTest::keyClick(editor(), Qt::Key_F1);
  ASSERT_NE(window->helpWindow(), nullptr);
  EXPECT_TRUE(window->helpWindow()->isVisible());
  EXPECT_EQ(window->helpWindow()->topicName(), "contents");
  loadProgram("for i=1 to 3\n");
  QTest::keyClick(editor(), Qt::Key_F1, Qt::ControlModifier);
  EXPECT_EQ(window->helpWindow()->searchText(), "for");
  EXPECT_NE(window->helpWindow()->topicName(), "contents");
}

// The help window's title names the topic once; Escape and Ctrl+W close it.
TEST_F(WindowTest, HelpWindowTitleAndClosingKeys) {
  QVA_OnCommand(kCmdHelpContents);
  HelpWindow* help = window->helpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), "Quorva Help: Contents");
  EXPECT_EQ(help->windowTitle().count("Quorva Help"), 1);
  help->showKeyword("for");
  EXPECT_EQ(help->windowTitle(), "for: start a counted loop - Quorva Help");
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Case kCases[] = {{"escape", Qt::Key_Escape, {}},
                         {"ctrl+w", Qt::Key_W, Qt::ControlModifier}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QVA_OnCommand(kCmdHelpContents);
    ASSERT_TRUE(help->isVisible());
    QApplication::processEvents();
    QTest::keyClick(help->focusWidget() ? help->focusWidget() : help, c.key, c.modifiers);
    QApplication::processEvents();
    EXPECT_FALSE(help->isVisible());
  }
}

TEST_F(WindowTest, FontSizeChangesTheRows) {
  picture();
  int rows16 = winlines;
  QVA_OnCommand(kCmdFont8 + 8);  // 72 pixels
  picture();
  EXPECT_LT(winlines, rows16);
  EXPECT_GE(TextHeight, 68);  // the cell of the largest size that fits in 72
  QVA_OnCommand(kCmdFont8 + 3);  // back to 16
  picture();
  EXPECT_EQ(winlines, rows16);
}

// The welcome window is white inside a black border, and a click or a key on
// it ends its time at once.
TEST_F(WindowTest, WelcomeWindowStyleAndDismissal) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "key" : "click");
    window->showWelcome(true);
    QWidget* welcome = window->welcomeWindow();
    ASSERT_NE(welcome, nullptr);
    QApplication::processEvents();
    QImage image = welcome->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(image.width(), 10);
    EXPECT_EQ(QColor(image.pixel(0, image.height() / 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(image.width() - 1, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(image.width() - 4, image.height() - 4)), QColor(Qt::white));
    EXPECT_FALSE(window->welcomeDismissed());
    if (byKey)
      QTest::keyClick(welcome, Qt::Key_Space);
    else
      QTest::mouseClick(welcome, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window->welcomeDismissed());
    window->showWelcome(false);
  }
}

// The save question names the file, and is wide enough for its whole caption
// beside the title bar's buttons.
TEST_F(WindowTest, SaveQuestionNamesTheFileAndShowsItsWholeCaption) {
  saveiname = "/home/someone/programs/projectile.qvi";
  bool asked = false;
  whenModal([&](QWidget* d) {
    asked = true;
    auto* box = qobject_cast<QMessageBox*>(d);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "QV: Your input may be lost!");
    EXPECT_EQ(box->text(), "Do you want to save it?");
    EXPECT_TRUE(box->informativeText().contains("/home/someone/programs/projectile.qvi"));
    QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_GE(box->width(), title.horizontalAdvance(box->windowTitle()) + 120);
    box->button(QMessageBox::Cancel)->click();
  });
  QVA_OnCommand(kCmdNew);
  EXPECT_TRUE(asked);
  saveiname.clear();
}

TEST_F(WindowTest, CloseAsksAndCancelKeepsTheWindow) {
  haschanged = 1;
  whenModal([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "QV: Your input may be lost!");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  window->close();
  EXPECT_FALSE(window->destroyed());
  EXPECT_TRUE(window->isVisible());
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The window's settings go to a folder of the tests' own.
  QTemporaryDir config;
  setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  // The caret does not blink, so every picture shows it.
  QApplication::setCursorFlashTime(0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
