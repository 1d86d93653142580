// The main window on Qt: the frame's FrameWindow, with its menu bar, client
// area, dialogs, message boxes, file dialogs, help window and message pump.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <memory>
#include <set>

#include "app/frame_window.h"

class ClientArea;
class HelpWindow;
class ProgramEditor;
class QDialog;
class QLabel;

class QuorvaWindow final : public QMainWindow, public FrameWindow {
 public:
  QuorvaWindow();
  ~QuorvaWindow() override;

  ClientArea& client() { return *m_client; }
  // The editor of the pane shown.
  ProgramEditor& editor();
  HelpWindow* helpWindow() { return m_help.get(); }
  bool destroyed() const { return m_destroyed; }

  void invalidate(bool erase) override;
  void paintNow() override;
  void withClientSurface(void (*draw)(EditorSurface&)) override;
  void createCaret(int width, int height) override;
  void destroyCaret() override;
  void setCaretPos(int x, int y) override;
  void showCaret(bool visible) override;
  void setScrollBar(ScrollBar bar, int min, int max, int pos) override;
  void showScrollBars(bool visible) override;
  void setMenu(const MenuTemplate& menu) override;
  void checkMenuItem(int id, bool checked) override;
  void setWaitCursor(bool wait) override;
  void setEditorFont(int pixelHeight) override;
  int dialogBox(const std::string& name, DialogFields& fields) override;
  void showWelcome(bool show) override;
  bool welcomeDismissed() override { return m_welcomeDismissed; }
  QWidget* welcomeWindow() const;
  MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                           MessageButtons buttons) override;
  MessageAnswer messageBoxWithDetail(const std::string& caption, const std::string& text,
                                     const std::string& detail, MessageIcon icon,
                                     MessageButtons buttons) override;
  bool fileDialog(FileDialogKind kind, const std::string& filterText, const std::string& pattern,
                  std::string& path) override;
  void showHelp(const std::string& keyword) override;
  bool setClipboardText(const std::string& text) override;
  void beep() override;
  void pumpMessage() override;
  unsigned tickCount() override;
  bool stopKeyPressed() override;
  void setRunning(bool running) override;
  Canvas& graphCanvas() override;
  void destroyWindow() override;
  void takeEdits() override;
  void showBuffers() override;
  void newInputDocument() override;
  void editCommand(EditCommand command) override;
  void showStatus(const std::string& text) override;
  void showRunOutput() override;
  bool hasGraph() const override;
  bool saveGraph(const std::string& path, std::string& reason) override;

  // What the window keeps from one start of the program to the next (in
  // QSettings): its size and place, the font size, the pane shown and the
  // recent files. Restored after start-up; the pane only when no file was
  // named on the command line.
  void restoreSettings(bool fileNamed);
  void saveSettings() const;

  // The menu bar's current template name (for tests).
  const std::string& menuName() const { return m_menuName; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // "NAME.qvi - Quorva", marked while the input has changes not saved.
  void updateTitle();
  void updateCaretPosition();
  void openDropped(const QString& path);
  ClientArea* m_client;
  QLabel* m_caretPosition;
  std::unique_ptr<HelpWindow> m_help;
  std::unique_ptr<QDialog> m_welcome;
  std::set<int> m_checked;
  std::string m_menuName;
  QElapsedTimer m_clock;
  QTimer m_wake;
  bool m_running = false;
  bool m_stop = false;
  bool m_destroyed = false;
  bool m_waitCursor = false;
  bool m_welcomeDismissed = false;
  std::chrono::steady_clock::time_point m_lastPoll;
};
