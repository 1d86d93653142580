// The Qt main window: everything the frame asks of the window system.
#include "platform/qt/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include "app/frame.h"
#include "app/resource_tables.h"
#include "platform/qt/assistant_dialogs.h"
#include "platform/qt/client_area.h"
#include "platform/qt/help_window.h"
#include "platform/qt/image_surface.h"
#include "platform/qt/modal_focus.h"
#include "platform/qt/painter_canvas.h"
#include "platform/qt/resource_dialog.h"

namespace {

constexpr int kWakeMillis = 50;  // the longest a pump waits for a message
constexpr auto kStopPollInterval = std::chrono::milliseconds(40);
// Room a title bar takes besides the caption: icon, minimise, maximise, close.
constexpr int kTitleBarButtonsWidth = 160;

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

QuorvaWindow::QuorvaWindow() {
  setWindowTitle("Quorva");
  setObjectName("Quorva");
  setWindowIcon(QuorvaIcon());
  m_client = new ClientArea(this);
  setCentralWidget(m_client);
  setFocusProxy(m_client);
  collectChecked(FindMenu("QVMENU").items, m_checked);
  m_clock.start();
  m_wake.setSingleShot(true);
  InstallAssistantDialogs(this);
  resize(800, 600);
}

QuorvaWindow::~QuorvaWindow() {
  if (MainWindow == this) MainWindow = nullptr;
}

void QuorvaWindow::invalidate(bool erase) { m_client->invalidate(erase); }
void QuorvaWindow::paintNow() { m_client->paintNow(); }
void QuorvaWindow::withClientSurface(void (*draw)(EditorSurface&)) {
  m_client->drawOnPicture(draw);
}
void QuorvaWindow::createCaret(int width, int height) { m_client->createCaret(width, height); }
void QuorvaWindow::destroyCaret() { m_client->showCaret(false); }
void QuorvaWindow::setCaretPos(int x, int y) { m_client->setCaretPos(x, y); }
void QuorvaWindow::showCaret(bool visible) { m_client->showCaret(visible); }

void QuorvaWindow::setScrollBar(ScrollBar bar, int min, int max, int pos) {
  m_client->setScrollBar(bar == ScrollBar::Vertical, min, max, pos);
}
void QuorvaWindow::showScrollBars(bool visible) { m_client->showScrollBars(visible); }

void QuorvaWindow::setMenu(const MenuTemplate& menu) {
  m_menuName = menu.name;
  QMenuBar* bar = menuBar();
  bar->clear();
  addItems(bar, menu.items, m_checked, true);
  // As a menu change does, the client area gets a paint.
  m_client->invalidate(false);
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
  if (wait)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QuorvaWindow::setEditorFont(int pixelHeight) { m_client->setEditorFont(EditorFont(pixelHeight)); }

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
  dialog.setOption(QFileDialog::DontUseNativeDialog);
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
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    bool control = key->modifiers() & Qt::ControlModifier;
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Cancel ||
        (key->key() == Qt::Key_Pause && control))
      m_stop = true;
  }
  return true;
}

Canvas& QuorvaWindow::graphCanvas() { return m_client->beginGraphCanvas(); }

void QuorvaWindow::destroyWindow() {
  if (m_destroyed) return;
  m_destroyed = true;
  setRunning(false);
  setWaitCursor(false);
  m_client->endGraph();
  if (m_help) m_help->close();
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
