// The panes as a desktop text editor: selecting, the clipboard and the X11
// selection, Undo and Redo across every kind of change, UTF-8 through load,
// edit and save, the shortcuts, the title, dropped files and the status line.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QUrl>
#include <QWheelEvent>

#include "tests/qt/window_fixture.h"

namespace {

QClipboard* clipboard() { return QGuiApplication::clipboard(); }

std::string readBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "(unreadable)";
  return f.readAll().toStdString();
}

void writeBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class EditorWidgetTest : public WindowTest {
 protected:
  QString selected() {
    return editor()->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { pressKey(editor(), k, m); }
  // A point in the text: before character `column` of line `line` (from 0).
  QPoint at(int line, int column) {
    QTextCursor c(editor()->document()->findBlockByNumber(line));
    c.setPosition(c.block().position() + column);
    return editor()->cursorRect(c).center() + QPoint(0, 0);
  }
  QTemporaryDir dir;
};

// Shift with the arrows, Home and End, Ctrl+A, a double click on a word and
// a drag of the mouse select; typing, Delete and Backspace act on the selection.
TEST_F(EditorWidgetTest, SelectingText) {
  struct Case {
    const char* name;
    std::function<void()> select;
    QString selection;
  };
  const Case kCases[] = {
      {"shift with right", [&] { for (int i = 0; i < 3; i++) key(Qt::Key_Right, Qt::ShiftModifier); },
       "alp"},
      {"shift with end", [&] { key(Qt::Key_End, Qt::ShiftModifier); }, "alpha beta"},
      {"shift with down", [&] { key(Qt::Key_Down, Qt::ShiftModifier); }, "alpha beta\n"},
      {"ctrl+a", [&] { key(Qt::Key_A, Qt::ControlModifier); }, "alpha beta\ngamma\n"},
      {"double click on a word",
       [&] { QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at(0, 7)); }, "beta"},
      {"mouse drag",
       [&] {
         QTest::mousePress(viewport(), Qt::LeftButton, {}, at(1, 0));
         QTest::mouseMove(viewport(), at(1, 3));
         QMouseEvent move(QEvent::MouseMove, at(1, 3), viewport()->mapToGlobal(at(1, 3)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(viewport(), &move);
         QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(1, 3));
       },
       "gam"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    loadProgram("alpha beta\ngamma\n");
    c.select();
    EXPECT_EQ(selected(), c.selection);
  }
  // What a selection becomes when a key acts on it.
  struct Edit {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> lines;
  };
  const Edit kEdits[] = {
      {"typing replaces it", [&] { QTest::keyClick(editor(), 'x'); }, {"x beta", "gamma", ""}},
      {"delete removes it", [&] { key(Qt::Key_Delete); }, {" beta", "gamma", ""}},
      {"backspace removes it", [&] { key(Qt::Key_Backspace); }, {" beta", "gamma", ""}},
  };
  for (const Edit& e : kEdits) {
    SCOPED_TRACE(e.name);
    loadProgram("alpha beta\ngamma\n");
    for (int i = 0; i < 5; i++) key(Qt::Key_Right, Qt::ShiftModifier);
    e.act();
    EXPECT_EQ(inputLines(), e.lines);
    EXPECT_EQ(haschanged, 1);
  }
}

// Cut, copy and paste by every key the desktop knows and by the Editor menu.
TEST_F(EditorWidgetTest, ClipboardByKeysAndMenu) {
  struct Case {
    const char* name;
    std::function<void()> take;   // with "beta" selected
    std::function<void()> paste;  // with the caret at the end of "gamma"
    bool cut;
  };
  auto keys = [&](Qt::Key k, Qt::KeyboardModifiers m) { return [=, this] { key(k, m); }; };
  auto command = [](int id) { return [id] { QVA_OnCommand(id); }; };
  const Case kCases[] = {
      {"ctrl+c and ctrl+v", keys(Qt::Key_C, Qt::ControlModifier), keys(Qt::Key_V, Qt::ControlModifier),
       false},
      {"ctrl+insert and shift+insert", keys(Qt::Key_Insert, Qt::ControlModifier),
       keys(Qt::Key_Insert, Qt::ShiftModifier), false},
      {"ctrl+x", keys(Qt::Key_X, Qt::ControlModifier), keys(Qt::Key_V, Qt::ControlModifier), true},
      {"shift+delete", keys(Qt::Key_Delete, Qt::ShiftModifier), keys(Qt::Key_Insert, Qt::ShiftModifier),
       true},
      {"the menu's copy and paste", command(kCmdCopy), command(kCmdPaste), false},
      {"the menu's cut", command(kCmdCut), command(kCmdPaste), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    clipboard()->clear();
    loadProgram("alpha beta\ngamma\n");
    caretAt(1, 6);
    for (int i = 0; i < 4; i++) key(Qt::Key_Right, Qt::ShiftModifier);
    c.take();
    EXPECT_EQ(clipboard()->text(), "beta");
    caretAt(2, 5);
    c.paste();
    EXPECT_EQ(inputLines(),
              (std::vector<std::string>{c.cut ? "alpha " : "alpha beta", "gammabeta", ""}));
  }
}

// Text from other programs: any line end becomes a line, and a control code,
// which the editor shows as a mark, keeps its byte.
TEST_F(EditorWidgetTest, PastedTextFromElsewhere) {
  loadProgram("\n");
  clipboard()->setText(QString::fromUtf8("a=1\r\n?a\rb\x07" "c\n\xCF\x80"));
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(inputLines(), (std::vector<std::string>{"a=1", "?a", "b\x07" "c", "\xCF\x80", ""}));
  // Copied from the editor, the mark goes to others as U+FFFD, and back into
  // the editor as its byte.
  caretAt(3, 0);
  key(Qt::Key_End, Qt::ShiftModifier);
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard()->text(), QString::fromUtf8("b\xEF\xBF\xBD" "c"));
  caretAt(5, 0);
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(inputLines().at(4), "b\x07" "c");
}

// The X11 selection: selecting sets it, the middle button pastes it. Only
// where the platform has one (under X11, not offscreen).
TEST_F(EditorWidgetTest, X11SelectionAndTheMiddleButton) {
  if (!clipboard()->supportsSelection()) GTEST_SKIP() << "this platform has no X11 selection";
  loadProgram("alpha beta\ngamma\n");
  QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at(0, 7));
  EXPECT_EQ(selected(), "beta");
  QApplication::processEvents();
  EXPECT_EQ(clipboard()->text(QClipboard::Selection), "beta");
  QTest::mouseClick(viewport(), Qt::MiddleButton, {}, at(1, 5));
  EXPECT_EQ(inputLines(), (std::vector<std::string>{"alpha beta", "gammabeta", ""}));
  EXPECT_EQ(haschanged, 1);
}

// Every kind of change to the input is taken back by Undo (Ctrl+Z or the
// menu) and made again by Redo (Ctrl+Shift+Z or the menu).
TEST_F(EditorWidgetTest, UndoAndRedoOfEveryKindOfChange) {
  const std::vector<std::string> before{"alpha", "beta", ""};
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> after;
  };
  const Case kCases[] = {
      {"typing", [&] { type("xy"); }, {"xyalpha", "beta", ""}},
      {"delete", [&] { key(Qt::Key_Delete); }, {"lpha", "beta", ""}},
      {"backspace joining two lines", [&] { caretAt(2, 0); key(Qt::Key_Backspace); },
       {"alphabeta", ""}},
      {"enter", [&] { caretAt(1, 2); key(Qt::Key_Return); }, {"al", "pha", "beta", ""}},
      {"delete line (ctrl+y)", [&] { key(Qt::Key_Y, Qt::ControlModifier); }, {"beta", ""}},
      {"paste", [&] { clipboard()->setText("z"); key(Qt::Key_V, Qt::ControlModifier); },
       {"zalpha", "beta", ""}},
      {"cut", [&] { key(Qt::Key_End, Qt::ShiftModifier); key(Qt::Key_X, Qt::ControlModifier); },
       {"", "beta", ""}},
      {"an instruction of the Programming Assistant",
       [&] {
         DialogScript script;
         script.on("PROG", [](QWidget* d) {
           auto* list = d->findChild<QListWidget*>("101");
           emit list->itemDoubleClicked(list->findItems("Beep!", Qt::MatchExactly).first());
         });
         script.on("INS", [](QWidget* d) { pressButton(d, 1); });
         script.on("PROG", [](QWidget* d) { pressButton(d, 2); });
         script.start();
         QVA_OnCommand(kCmdProgram);
       },
       {"beep", "alpha", "beta", ""}},
  };
  for (bool byMenu : {false, true}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (byMenu ? " (menu)" : " (keys)"));
      loadProgram("alpha\nbeta\n");
      c.change();
      ASSERT_EQ(inputLines(), c.after);
      EXPECT_EQ(haschanged, 1);
      if (byMenu)
        QVA_OnCommand(kCmdUndo);
      else
        key(Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(inputLines(), before);
      // Back where the input was loaded: nothing is left to lose.
      EXPECT_EQ(haschanged, 0);
      if (byMenu)
        QVA_OnCommand(kCmdRedo);
      else
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_EQ(inputLines(), c.after);
      EXPECT_EQ(haschanged, 1);
    }
  }
}

// Typing a word is one step of Undo, not one a character.
TEST_F(EditorWidgetTest, TypingAWordIsOneStepOfUndo) {
  loadProgram("\n");
  type("x=12");
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(inputLines(), (std::vector<std::string>{"", ""}));
}

// A file with UTF-8, a byte that is not UTF-8, a carriage return inside a
// line and a control code: loaded, shown, edited and saved, every byte that
// was not edited comes back, and every line still ends in CR LF.
TEST_F(EditorWidgetTest, Utf8ThroughLoadEditAndSave) {
  ASSERT_TRUE(dir.isValid());
  QString path = dir.path() + "/units.qvi";
  const std::string file =
      "// Gr\xC3\xB6\xC3\x9F" "e in m\xC2\xB2\r\n"  // Größe in m²
      "x=2 // \xCF\x80 \xE2\x89\x88 3\r\n"       // π ≈ 3
      "; caf\xE9 \xFF\r\n"                        // Latin-1 é and a stray byte
      "; a\rb \x01\r\n"
      "?x\r\n";
  writeBytes(path, file);
  ASSERT_TRUE(OpenInputFile(path.toStdString()));
  QTextDocument* doc = editor()->document();
  EXPECT_EQ(doc->findBlockByNumber(0).text(), QString::fromUtf8("// Gr\xC3\xB6\xC3\x9F" "e in m\xC2\xB2"));
  EXPECT_EQ(doc->findBlockByNumber(1).text(), QString::fromUtf8("x=2 // \xCF\x80 \xE2\x89\x88 3"));
  EXPECT_EQ(doc->blockCount(), 6);  // five lines and the trailing empty one
  // Nothing edited: saved byte for byte.
  QVA_OnCommand(kCmdSaveInput);
  EXPECT_EQ(readBytes(path), file);
  // Typed after the stray byte (by the editor's rules) and after the "b"
  // beyond the carriage return (through Qt, replacing a selection), and a
  // character that is two bytes in UTF-8.
  caretAt(3, 8);
  type("!");
  caretAt(4, 5);
  key(Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(editor(), Qt::Key_E, Qt::NoModifier);
  caretAt(5, 2);
  QTest::sendKeyEvent(QTest::Click, editor(), Qt::Key_unknown, QString::fromUtf8("\xC3\xA9"), {});
  QVA_OnCommand(kCmdSaveInput);
  EXPECT_EQ(readBytes(path),
            "// Gr\xC3\xB6\xC3\x9F" "e in m\xC2\xB2\r\n"
            "x=2 // \xCF\x80 \xE2\x89\x88 3\r\n"
            "; caf\xE9 \xFF!\r\n"
            "; a\rbe\x01\r\n"
            "?x\xC3\xA9\r\n");
  EXPECT_EQ(haschanged, 0);
}

// The desktop's keys for the file commands and the editor's.
TEST_F(EditorWidgetTest, Shortcuts) {
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* dialog;  // the class or caption of what opens, closed with Cancel
  };
  const Case kCases[] = {
      {"ctrl+n asks to save first", Qt::Key_N, Qt::ControlModifier, "QV: Your input may be lost!"},
      {"ctrl+o opens an input", Qt::Key_O, Qt::ControlModifier, "QFileDialog"},
      {"ctrl+s without a name is save as", Qt::Key_S, Qt::ControlModifier, "QFileDialog"},
      {"ctrl+shift+s", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "QFileDialog"},
      {"ctrl+f7 evaluates", Qt::Key_F7, Qt::ControlModifier, "Evaluate Expression"},
      {"f3 finds again, asking for the text", Qt::Key_F3, {}, "Search for Text"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    saveiname.clear();
    stxt.clear();
    loadProgram("x=1\n");
    QString opened;
    whenModal([&](QWidget* d) {
      opened = d->inherits("QFileDialog") ? QString("QFileDialog") : d->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(d))
        box->button(QMessageBox::Cancel)->click();
      else if (auto* files = qobject_cast<QFileDialog*>(d))
        files->reject();
      else
        QTest::keyClick(d, Qt::Key_Escape);
    });
    key(c.key, c.modifiers);
    EXPECT_EQ(opened, c.dialog);
    EXPECT_EQ(QApplication::focusWidget(), editor());
  }
  // Ctrl+S with a name saves at once; F6 switches; Ctrl+Y deletes the line.
  saveiname = (dir.path() + "/keys.qvi").toStdString();
  loadProgram("a\nb\n");
  key(Qt::Key_Y, Qt::ControlModifier);
  key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(readBytes(QString::fromStdString(saveiname)), "b\r\n");
  key(Qt::Key_F6);
  EXPECT_EQ(WorkStatus, &OutStatus);
  EXPECT_EQ(QApplication::focusWidget(), editor());
  EXPECT_TRUE(editor()->isVisible());
  EXPECT_EQ(editor()->objectName(), "OutputPane");
  key(Qt::Key_F6);
  EXPECT_EQ(WorkStatus, &InStatus);
  saveiname.clear();
}

// The title names the file and marks changes not saved.
TEST_F(EditorWidgetTest, TitleNamesTheFileAndMarksChanges) {
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(shownTitle(), "Quorva");
  QString path = dir.path() + "/orbit.qvi";
  writeBytes(path, "?1\r\n");
  ASSERT_TRUE(OpenInputFile(path.toStdString()));
  window->showBuffers();
  EXPECT_EQ(shownTitle(), "orbit.qvi - Quorva");
  type("x");
  EXPECT_EQ(shownTitle(), "orbit.qvi* - Quorva");
  key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(shownTitle(), "orbit.qvi - Quorva");
  saveiname.clear();
}

// A .qvi dropped on the window is loaded, asking first to save the input.
TEST_F(EditorWidgetTest, DroppedProgramIsLoaded) {
  ASSERT_TRUE(dir.isValid());
  QString path = dir.path() + "/dropped.qvi";
  writeBytes(path, "?6*7\r\n");
  for (QWidget* target : {static_cast<QWidget*>(viewport()), static_cast<QWidget*>(window.get())}) {
    SCOPED_TRACE(target == viewport() ? "on the text" : "on the window");
    loadProgram("mine\n");
    haschanged = 1;
    bool asked = false;
    whenModal([&](QWidget* d) {
      asked = d->windowTitle() == "QV: Your input may be lost!";
      qobject_cast<QMessageBox*>(d)->button(QMessageBox::No)->click();
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QPoint point(20, 20);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_EQ(inputLines(), (std::vector<std::string>{"?6*7", ""}));
    EXPECT_EQ(saveiname, path.toStdString());
  }
  saveiname.clear();
}

// A search that finds nothing says so in the status line, not in a dialog.
TEST_F(EditorWidgetTest, SearchNotFoundInTheStatusLine) {
  loadProgram("for i=1 to 3\nnext i\n");
  whenModal([](QWidget* d) {
    d->findChild<QLineEdit*>("101")->setText("while");
    pressButton(d, 1);
  });
  QVA_OnCommand(kCmdFindText);
  EXPECT_EQ(window->statusBar()->currentMessage(), "\"while\" was not found.");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Size and place, font size, the pane shown and the recent files are kept
// from one start to the next; the recent files are in the File menu.
TEST_F(EditorWidgetTest, SettingsAreKeptForTheNextStart) {
  QVA_OnCommand(kCmdFont8 + 7);  // 24 pixels
  QVA_OnCommand(kCmdViewOutput);
  window->resize(700, 500);
  RecentFiles = {"/work/a.qvi", "/work/b&c.qvi"};
  window->saveSettings();
  FontSize = 16;
  WorkStatus = &InStatus;
  RecentFiles.clear();
  window.reset();
  window = std::make_unique<QuorvaWindow>();
  ASSERT_TRUE(QVA_OnCreate(*window, false));
  window->restoreSettings(false);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(FontSize, 24);
  EXPECT_EQ(WorkStatus, &OutStatus);
  EXPECT_EQ(editor()->objectName(), "OutputPane");
  EXPECT_EQ(window->size(), QSize(700, 500));
  EXPECT_EQ(RecentFiles, (std::vector<std::string>{"/work/a.qvi", "/work/b&c.qvi"}));
  QStringList recent;
  for (QAction* a : window->menuBar()->findChildren<QAction*>())
    if (a->data().toInt() >= kCmdRecentFile && a->data().toInt() <= kCmdLastRecentFile && !a->menu())
      recent << a->text();
  EXPECT_EQ(recent, (QStringList{"&1 /work/a.qvi", "&2 /work/b&&c.qvi"}));
  // With a file named on the command line, the input is shown.
  window->saveSettings();
  WorkStatus = &InStatus;
  window->restoreSettings(true);
  EXPECT_EQ(WorkStatus, &InStatus);
  QVA_OnCommand(kCmdFont8 + 3);
  RecentFiles.clear();
  window->saveSettings();
}

// The view keeps the editor's rules: Page Down makes the line it reaches the
// first row, down to the last line; the wheel scrolls three lines a notch and
// takes the caret along; End shows the end of a long line.
TEST_F(EditorWidgetTest, TheViewFollowsTheEditorsRules) {
  std::string program;
  for (int i = 1; i <= 100; i++) program += "x" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  program += std::string(300, 'w') + "\n";
  loadProgram(program);
  QApplication::processEvents();
  ASSERT_GT(winlines, 5);
  // The line shown in the first row.
  auto top = [&] { return editor()->cursorForPosition(QPoint(2, 2)).blockNumber() + 1; };
  auto caret = [&] { return editor()->textCursor().blockNumber() + 1; };
  key(Qt::Key_PageDown);
  EXPECT_EQ(top(), 1 + winlines);
  EXPECT_EQ(caret(), 1 + winlines);
  for (int i = 0; i < 10; i++) key(Qt::Key_PageDown);
  EXPECT_EQ(top(), 102);  // the last line, alone in the first row
  EXPECT_EQ(caret(), 102);
  caretAt(101, 0);
  key(Qt::Key_End);
  EXPECT_GT(editor()->horizontalScrollBar()->value(), 0);
  EXPECT_TRUE(editor()->viewport()->rect().contains(editor()->cursorRect()));
  caretAt(1, 0);
  InStatus.ntopline = 1;
  window->showBuffers();
  QWheelEvent down(QPointF(50, 50), viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport(), &down);
  EXPECT_EQ(top(), 4);
  EXPECT_EQ(caret(), 4);  // taken along, as the scroll bar's arrow does
}

// Screen readers find the panes by name.
TEST_F(EditorWidgetTest, PanesHaveAccessibleNames) {
  EXPECT_EQ(window->client().inputEditor().accessibleName(), "Program input");
  EXPECT_EQ(window->client().outputEditor().accessibleName(), "Program output");
}

}  // namespace
