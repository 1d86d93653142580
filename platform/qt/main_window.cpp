// The Qt main window: everything the frame asks of the window system.
#include "platform/qt/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBlock>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>

#include "app/font_size.h"
#include "app/frame.h"
#include "app/resource_tables.h"
#include "platform/qt/assistant_dialogs.h"
#include "platform/qt/client_area.h"
#include "platform/qt/help_window.h"
#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "platform/qt/editor_font.h"
#include "platform/qt/modal_focus.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/program_editor.h"
#include "platform/qt/resource_dialog.h"

namespace {

constexpr int kWakeMillis = 50;  // the longest a pump waits for a message
constexpr auto kStopPollInterval = std::chrono::milliseconds(40);
// Output lines a run shows before the window takes its messages again: a
// few milliseconds of the text editor's work.
constexpr std::size_t kOutputSliceLines = 1000;
// Room a title bar takes besides the caption: icon, minimise, maximise, close.
constexpr int kTitleBarButtonsWidth = 160;

const char kSettingsOrganisation[] = "Quorva";
const char kSettingsApplication[] = "Quorva";
const char kGeometryKey[] = "window/geometry";
const char kShowOutputKey[] = "window/showOutput";
const char kFontSizeKey[] = "editor/fontSize";
const char kRecentFilesKey[] = "files/recent";

QString qs(const std::string& s) { return QString::fromStdString(s); }

void addItems(QWidget* menu, const std::vector<MenuItemTemplate>& items,
              const std::set<int>& checked, bool isBar) {
  for (const MenuItemTemplate& item : items) {
    switch (item.kind) {
      case MenuItemTemplate::Kind::Separator:
        if (auto* m = qobject_cast<QMenu*>(menu)) m->addSeparator();
        break;
      case MenuItemTemplate::Kind::Popup: {
        QMenu* sub = isBar ? static_cast<QMenuBar*>(menu)->addMenu(qs(item.text))
                           : static_cast<QMenu*>(menu)->addMenu(qs(item.text));
        addItems(sub, item.items, checked, false);
        break;
      }
      case MenuItemTemplate::Kind::Command: {
        QAction* action = isBar ? static_cast<QMenuBar*>(menu)->addAction(qs(item.text))
                                : static_cast<QMenu*>(menu)->addAction(qs(item.text));
        action->setData(item.id);
        // An item without a command only tells something ("(none)").
        if (item.id == 0) action->setEnabled(false);
        if (checked.count(item.id)) {
          action->setCheckable(true);
          action->setChecked(true);
        }
        int id = item.id;
        QObject::connect(action, &QAction::triggered, [id] {
          WindowMessage m;
          m.kind = MessageKind::Command;
          m.id = id;
          WNDPROC(m);
        });
        break;
      }
    }
  }
}

void collectChecked(const std::vector<MenuItemTemplate>& items, std::set<int>& checked) {
  for (const MenuItemTemplate& item : items) {
    if (item.checked) checked.insert(item.id);
    collectChecked(item.items, checked);
  }
}

bool isUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The first local .qvi file of a drag.
static QString draggedProgram(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().compare("qvi", Qt::CaseInsensitive) == 0)
      return url.toLocalFile();
  return {};
}

QuorvaWindow::QuorvaWindow() {
  setObjectName("Quorva");
  setWindowIcon(QuorvaIcon());
  setAcceptDrops(true);
  m_client = new ClientArea(this);
  setCentralWidget(m_client);
  setFocusProxy(m_client);
  m_caretPosition = new QLabel(this);
  m_caretPosition->setObjectName("CaretPosition");
  statusBar()->addPermanentWidget(m_caretPosition);
  for (ProgramEditor* e : {&m_client->inputEditor(), &m_client->outputEditor()}) {
    e->onFileDropped = [this](const QString& path) { openDropped(path); };
    e->onEdited = [this] { updateTitle(); };
    connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this] { updateCaretPosition(); });
  }
  // Undo back to the text last saved: nothing is left to lose.
  connect(m_client->inputEditor().document(), &QTextDocument::modificationChanged, this,
          [this](bool modified) {
            if (!modified && haschanged && !Running()) {
              haschanged = 0;
              updateTitle();
            }
          });
  updateTitle();
  collectChecked(FindMenu("QVMENU").items, m_checked);
  m_clock.start();
  m_wake.setSingleShot(true);
  InstallAssistantDialogs(this);
  resize(800, 600);
}

QuorvaWindow::~QuorvaWindow() {
  if (MainWindow == this) MainWindow = nullptr;
}

ProgramEditor& QuorvaWindow::editor() { return m_client->shownEditor(); }

// The panes are text editors that paint the buffers themselves, with their own
// caret and scroll bars: a request to paint shows the buffers again, and the
// caret's and the scroll bars' settings follow from the buffers' view.
void QuorvaWindow::invalidate(bool) { showBuffers(); }
void QuorvaWindow::paintNow() {
  m_client->paintNow();
  updateTitle();
}
void QuorvaWindow::withClientSurface(void (*)(EditorSurface&)) { showBuffers(); }
void QuorvaWindow::createCaret(int, int) {}
void QuorvaWindow::destroyCaret() {}
void QuorvaWindow::setCaretPos(int, int) {}
void QuorvaWindow::showCaret(bool) {}
void QuorvaWindow::setScrollBar(ScrollBar, int, int, int) {}
// A graph covers the panes and their scroll bars while it is on the screen.
void QuorvaWindow::showScrollBars(bool) {}

void QuorvaWindow::takeEdits() {
  if (!Running()) m_client->takeEdits();
}

void QuorvaWindow::showBuffers() {
  if (m_destroyed) return;
  m_client->showBuffers();
  // Saved or loaded: Undo back to here leaves nothing to lose.
  QTextDocument* input = m_client->inputEditor().document();
  if (!haschanged && input->isModified()) input->setModified(false);
  updateTitle();
  updateCaretPosition();
}

void QuorvaWindow::newInputDocument() { m_client->inputEditor().forgetHistory(); }

void QuorvaWindow::editCommand(EditCommand command) {
  ProgramEditor& e = editor();
  switch (command) {
    case EditCommand::Undo: e.undo(); break;
    case EditCommand::Redo: e.redo(); break;
    case EditCommand::Cut: e.cut(); break;
    case EditCommand::Copy: e.copy(); break;
    case EditCommand::Paste: e.paste(); break;
    case EditCommand::SelectAll: e.selectAll(); break;
  }
}

void QuorvaWindow::showStatus(const std::string& text) {
  if (text.empty())
    statusBar()->clearMessage();
  else
    statusBar()->showMessage(qs(text));
}

void QuorvaWindow::updateTitle() {
  QString name = saveiname.empty() ? QString() : QFileInfo(qs(saveiname)).fileName();
  setWindowTitle(name.isEmpty() ? QStringLiteral("Quorva[*]") : name + QStringLiteral("[*] - Quorva"));
  setWindowModified(haschanged != 0);
}

void QuorvaWindow::updateCaretPosition() {
  QTextCursor c = editor().textCursor();
  m_caretPosition->setText(QString("Line %1, column %2")
                               .arg(c.blockNumber() + 1)
                               .arg(c.positionInBlock() + 1));
}

// Once the drop is over: loading may ask to save first, in a dialog of its own.
void QuorvaWindow::openDropped(const QString& path) {
  QTimer::singleShot(0, this, [this, path] {
    WindowMessage m;
    m.kind = MessageKind::DropFile;
    m.text = path.toStdString();
    WNDPROC(m);
    activateWindow();
  });
}

void QuorvaWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!Running() && !draggedProgram(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void QuorvaWindow::dropEvent(QDropEvent* event) {
  QString path = draggedProgram(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  openDropped(path);
}

void QuorvaWindow::setMenu(const MenuTemplate& menu) {
  m_menuName = menu.name;
  QMenuBar* bar = menuBar();
  bar->clear();
  addItems(bar, menu.items, m_checked, true);
  // As a menu change does, the client area gets a paint.
  m_client->requestPaint();
}

void QuorvaWindow::checkMenuItem(int id, bool checked) {
  if (checked)
    m_checked.insert(id);
  else
    m_checked.erase(id);
  for (QAction* a : menuBar()->findChildren<QAction*>()) {
    if (a->data().toInt() != id || a->menu()) continue;
    a->setCheckable(checked || a->isCheckable());
    a->setChecked(checked);
  }
}

void QuorvaWindow::setWaitCursor(bool wait) {
  if (wait == m_waitCursor) return;
  m_waitCursor = wait;
  // Busy rather than wait: the menu bar's Stop still takes a click.
  if (wait)
    QApplication::setOverrideCursor(Qt::BusyCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QuorvaWindow::setEditorFont(int pixelHeight) {
  m_client->setEditorFont(EditorFont(pixelHeight));
}

int QuorvaWindow::dialogBox(const std::string& name, DialogFields& fields) {
  ModalFocus focus(m_client);
  ResourceDialog dialog(FindDialog(name), fields, this);
  // A modal dialog shows the normal cursor even during a run.
  bool wait = m_waitCursor;
  if (wait) QApplication::setOverrideCursor(Qt::ArrowCursor);
  int id = dialog.exec();
  if (wait) QApplication::restoreOverrideCursor();
  dialog.readFields(fields);
  return id == 0 ? 2 : id;
}

QWidget* QuorvaWindow::welcomeWindow() const { return m_welcome.get(); }

void QuorvaWindow::showWelcome(bool show) {
  if (!show) {
    m_welcome.reset();
    return;
  }
  m_welcomeDismissed = false;
  auto dialog = std::make_unique<ResourceDialog>(FindDialog("INTRO"), DialogFields{}, nullptr);
  // A click or a key on it closes it at once.
  dialog->setDismissedBy([this] {
    m_welcomeDismissed = true;
    if (m_welcome) m_welcome->hide();
  });
  dialog->setModal(false);
  dialog->adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = dialog->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    dialog->move(r.topLeft());
  }
  dialog->show();
  // It takes the keyboard, so that a key can close it.
  dialog->activateWindow();
  m_welcome = std::move(dialog);
}

MessageAnswer QuorvaWindow::messageBox(const std::string& caption, const std::string& text,
                                       MessageIcon icon, MessageButtons buttons) {
  return messageBoxWithDetail(caption, text, "", icon, buttons);
}

MessageAnswer QuorvaWindow::messageBoxWithDetail(const std::string& caption,
                                                 const std::string& text,
                                                 const std::string& detail, MessageIcon icon,
                                                 MessageButtons buttons) {
  ModalFocus focus(m_client);
  QMessageBox box(this);
  box.setWindowTitle(qs(caption));
  box.setText(qs(text));
  if (!detail.empty()) box.setInformativeText(qs(detail));
  switch (icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  if (buttons == MessageButtons::YesNoCancel) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  // The box is at least as wide as its caption and the title bar's buttons,
  // so that the window manager does not cut the caption. Added last: the box
  // makes its layout anew when its parts change.
  QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
  int width = title.horizontalAdvance(box.windowTitle()) + kTitleBarButtonsWidth;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  bool wait = m_waitCursor;
  if (wait) QApplication::setOverrideCursor(Qt::ArrowCursor);
  int answer = box.exec();
  if (wait) QApplication::restoreOverrideCursor();
  switch (answer) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel
                                                           : MessageAnswer::Ok;
  }
}

bool QuorvaWindow::fileDialog(FileDialogKind kind, const std::string& filterText,
                              const std::string& pattern, std::string& path) {
  ModalFocus focus(m_client);
  QFileDialog dialog(this);
  dialog.setObjectName(kind == FileDialogKind::Open ? "OpenFileDialog" : "SaveFileDialog");
  dialog.setDirectory(QDir::currentPath());
  dialog.setNameFilter(qs(filterText + " (" + pattern + ")"));
  if (kind == FileDialogKind::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!path.empty()) dialog.selectFile(qs(path));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().first().toStdString();
  return true;
}

void QuorvaWindow::showHelp(const std::string& keyword) {
  if (!HelpWindow::available()) {
    messageBox("Help", "The help text is not available.", MessageIcon::Information,
               MessageButtons::Ok);
    return;
  }
  if (!m_help) m_help = std::make_unique<HelpWindow>();
  if (keyword.empty())
    m_help->showContents();
  else
    m_help->showKeyword(keyword);
  m_help->show();
  m_help->raise();
  m_help->activateWindow();
}

bool QuorvaWindow::setClipboardText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(qs(text));
  return true;
}

void QuorvaWindow::beep() { QApplication::beep(); }

void QuorvaWindow::pumpMessage() {
  // The wake-up timer bounds the wait, so a caller that loops on the clock
  // (the welcome window) sees it advance.
  if (!m_wake.isActive()) m_wake.start(kWakeMillis);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

unsigned QuorvaWindow::tickCount() { return static_cast<unsigned>(m_clock.elapsed()); }

bool QuorvaWindow::stopKeyPressed() {
  auto now = std::chrono::steady_clock::now();
  if (now - m_lastPoll >= kStopPollInterval) {
    m_lastPoll = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return m_stop;
}

void QuorvaWindow::setRunning(bool running) {
  if (running == m_running) return;
  m_running = running;
  m_client->outputEditor().forgetGrowth();
  m_stop = false;
  m_lastPoll = std::chrono::steady_clock::now();
  if (running)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

// During a run, input meant for the main window does not reach it, except
// while a graph waits for the user; Escape and Ctrl+Break are noted as a
// request to stop the program.
bool QuorvaWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!m_running || gwait > 0 || !isUserInput(event->type())) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  // The running menu (Stop, Switch) takes the mouse.
  if (widget == menuBar() && event->type() != QEvent::Wheel) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    bool control = key->modifiers() & Qt::ControlModifier;
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Cancel ||
        (key->key() == Qt::Key_Pause && control))
      m_stop = true;
    // F6 shows the other pane: the output can be watched while it grows.
    if (key->key() == Qt::Key_F6 && !key->isAutoRepeat()) {
      WindowMessage m;
      m.kind = MessageKind::Command;
      m.id = kCmdSwitch;
      WNDPROC(m);
    }
  }
  return true;
}

// The output pane catches up with a run's output in slices of lines, each
// followed by the window's messages, so it repaints and takes Escape (or
// the menu's Stop) while a program prints faster than the pane can show.
void QuorvaWindow::showRunOutput() {
  ProgramEditor& out = m_client->outputEditor();
  while (!out.showGrowth(kOutputSliceLines)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (m_stop || m_destroyed || ClosePending() || StopPending()) break;
  }
  updateCaretPosition();
}

bool QuorvaWindow::hasGraph() const { return m_client->hasGraph(); }

bool QuorvaWindow::saveGraph(const std::string& path, std::string& reason) {
  GraphPicture* graph = m_client->lastGraph();
  if (!graph) {
    reason = "no graph has been drawn";
    return false;
  }
  return SaveGraphFile(*graph, path, reason);
}

Canvas& QuorvaWindow::graphCanvas() { return m_client->beginGraphCanvas(); }

void QuorvaWindow::restoreSettings(bool fileNamed) {
  QSettings settings(kSettingsOrganisation, kSettingsApplication);
  if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) resize(800, 600);
  RecentFiles.clear();
  for (const QString& name : settings.value(kRecentFilesKey).toStringList())
    if (RecentFiles.size() < kMaxRecentFiles) RecentFiles.push_back(name.toStdString());
  setMenu(MainMenu());
  int size = settings.value(kFontSizeKey, FontSize).toInt();
  for (int i = 0; i < static_cast<int>(std::size(kFontSizes)); i++)
    if (kFontSizes[i] == size && size != FontSize) QVA_OnCommand(kCmdFont8 + i);
  if (!fileNamed && settings.value(kShowOutputKey, false).toBool()) QVA_OnCommand(kCmdViewOutput);
}

void QuorvaWindow::saveSettings() const {
  QSettings settings(kSettingsOrganisation, kSettingsApplication);
  settings.setValue(kGeometryKey, saveGeometry());
  settings.setValue(kShowOutputKey, WorkStatus == &OutStatus);
  settings.setValue(kFontSizeKey, FontSize);
  QStringList recent;
  for (const std::string& name : RecentFiles) recent << qs(name);
  settings.setValue(kRecentFilesKey, recent);
}

void QuorvaWindow::destroyWindow() {
  if (m_destroyed) return;
  saveSettings();
  m_destroyed = true;
  setRunning(false);
  setWaitCursor(false);
  m_client->endGraph();
  if (m_help) m_help->close();
  // The X11 selection (the text selected last) ends with its program; holding
  // it would have the program wait at its end for a clipboard manager to take
  // it over. What was copied to the clipboard is handed over as usual.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard && clipboard->supportsSelection() && clipboard->ownsSelection())
    clipboard->clear(QClipboard::Selection);
  close();
  QCoreApplication::quit();
}

void QuorvaWindow::closeEvent(QCloseEvent* event) {
  if (m_destroyed) {
    event->accept();
    return;
  }
  WindowMessage m;
  m.kind = MessageKind::Close;
  if (WNDPROC(m) || m_destroyed)
    event->accept();
  else
    event->ignore();
}
