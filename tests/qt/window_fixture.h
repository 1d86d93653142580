// The main window under test: a fresh window started without the welcome
// window, shown at 800 x 600, and functions that press keys as X11 delivers
// them and answer the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"
#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "platform/qt/client_area.h"
#include "platform/qt/main_window.h"
#include "platform/qt/program_editor.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline std::vector<std::string> linesOf(const WStatus& b) {
  std::vector<std::string> out;
  for (TextStruct* l = b.firstline; l; l = l->nextline) out.push_back(l->text);
  return out;
}

// Runs `act` on the next modal dialog once it is open.
inline void whenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start();
}

// The text X11 gives the editing keys: Delete types DEL, Backspace BS.
inline QString keyText(Qt::Key key) {
  switch (key) {
    case Qt::Key_Delete: return QString(QChar(0x7f));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Tab: return QString(QChar(9));
    case Qt::Key_Escape: return QString(QChar(27));
    default: return QString();
  }
}

// A key pressed and released as the X11 platform delivers it, with its text.
inline void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::sendKeyEvent(QTest::Press, target, key, keyText(key), modifiers);
  QTest::sendKeyEvent(QTest::Release, target, key, keyText(key), modifiers);
}

inline void pressButton(QWidget* dialog, int id) {
  auto* button = dialog->findChild<QPushButton*>(QString::number(id));
  ASSERT_NE(button, nullptr);
  button->click();
}

// Answers the modal dialogs as they open, each by its name, until `done`.
class DialogScript {
 public:
  using Step = std::function<void(QWidget*)>;
  void on(const QString& name, Step step) { m_steps.append({name, std::move(step)}); }
  void start() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || m_steps.isEmpty() || modal->objectName() != m_steps.first().first) return;
      // The step may open a nested modal dialog: it runs outside this
      // handler, so the timer goes on answering inside that dialog.
      Step step = m_steps.takeFirst().second;
      QTimer::singleShot(0, modal, [step, modal] { step(modal); });
    });
    m_timer.start();
  }
  bool finished() const { return m_steps.isEmpty(); }

 private:
  QList<QPair<QString, Step>> m_steps;
  QTimer m_timer;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    argpassed.clear();
    window = std::make_unique<QuorvaWindow>();
    ASSERT_TRUE(QVA_OnCreate(*window, false));
    window->resize(800, 600);
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    window->editor().setFocus();
  }
  void TearDown() override {
    haschanged = 0;
    window.reset();
    MainWindow = nullptr;
  }
  // The pane shown, and the widget the mouse meets in its text.
  ProgramEditor* editor() { return &window->editor(); }
  QWidget* viewport() { return window->editor().viewport(); }
  // What the client area shows: the line numbers and the text, or a graph.
  QWidget* client() { return window->client().currentWidget(); }
  QImage picture() {
    QApplication::processEvents();
    QImage image = window->client().grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* dir = std::getenv("QUORVA_SCREENSHOT_DIR")) {
      QString name = QString::fromLatin1(
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
      window->grab().save(QString("%1/%2.png").arg(dir, name));
    }
    return image;
  }
  void type(const char* text) {
    for (const char* c = text; *c; c++) QTest::keyClick(editor(), *c);
  }
  // The input buffer with what the editor holds.
  std::vector<std::string> inputLines() {
    window->takeEdits();
    return linesOf(InStatus);
  }
  // The input becomes these lines with the caret on the first; Undo does
  // not go back before them.
  void loadProgram(const std::string& text) {
    ClearWin(InStatus, 0);
    LoadLines(InStatus, text);
    InStatus.curline = InStatus.firstline;
    InStatus.ncurline = 1;
    window->invalidate(true);
    window->newInputDocument();
    haschanged = 0;
    window->showBuffers();
  }
  // The caret at a byte position of a line (from 1), as the frame would put it.
  void caretAt(unsigned line, unsigned npos) {
    window->takeEdits();
    InStatus.curline = LineAt(InStatus, line);
    InStatus.ncurline = line;
    InStatus.npos = npos;
    // The caret's line in view, as the frame keeps it.
    if (line < InStatus.ntopline || static_cast<int>(line - InStatus.ntopline) > winlines - 2)
      InStatus.ntopline = line;
    window->showBuffers();
  }
  // The window's title as shown, with the mark of unsaved changes.
  QString shownTitle() { return window->windowHandle()->title(); }
  std::unique_ptr<QuorvaWindow> window;
};
