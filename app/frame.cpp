// The frame: start-up, the window procedure's routing, the menu commands and ending.
#include "app/frame.h"

#include <algorithm>

#include "app/assistant_entry.h"
#include "app/editor.h"
#include "app/file_commands.h"
#include "app/find_text.h"
#include "app/font_size.h"
#include "app/frame_host.h"
#include "app/key_help.h"
#include "engine/evaluator.h"
#include "engine/input_files.h"
#include "engine/limits.h"
#include "engine/messages.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

FrameWindow* MainWindow = nullptr;
int FontSize = kDefaultFontSize;
int TextHeight = 0;
int TextWidth = 0;
int winlines = 0;
int winchars = 0;
int hascaret = 0;
int gwait = 0;
std::string stxt;
std::string argpassed;
std::string stext;
std::vector<std::string> RecentFiles;

namespace {

bool running = false;
bool closePending = false;  // the window was asked to close during a run
bool stopPending = false;   // Stop was chosen during the run
std::string lastGraphFile;  // the name a graph was saved under last

void repaint(bool erase = false) { MainWindow->invalidate(erase); }

void setMenu(const char* name) {
  MainWindow->setMenu(std::string(name) == "QVMENU" ? MainMenu() : FindMenu(name));
}

void run() {
  MainWindow->setWaitCursor(true);
  setMenu("RMENU");
  running = true;
  stopPending = false;
  MainWindow->setRunning(true);
  RunGo();
  MainWindow->setRunning(false);
  running = false;
  stopPending = false;
  MainWindow->showStatus("");
  EndGraph();
  setMenu("QVMENU");
  MainWindow->setWaitCursor(false);
  WorkStatus = &OutStatus;
  repaint();
}

void evaluate() {
  execline = errnum = errpos = errline = 0;
  DialogFields fields{{101, ""}};
  std::string dtext;
  if (MainWindow->dialogBox("EXPR", fields) == 1) dtext = fields[101].substr(0, kMaxExpressionLength);
  if (dtext.empty()) return;
  AppLine(OutStatus, "Evaluating:");
  AppLine(OutStatus, dtext);
  double value = 0;
  Evaluate(dtext.c_str(), value);
  if (errnum == 0)
    AppNum(OutStatus, value);
  else
    WError();
  WStatus& out = OutStatus;
  if (winlines >= 5 &&
      static_cast<int>(out.ncurline) - static_cast<int>(out.ntopline) > winlines - 5)
    out.ntopline = std::min(out.ntopline + 5, out.ncurline);
  WorkStatus = &OutStatus;
  repaint();
}

void jumpToError() {
  if (errnum == 0 || errline == 0) {
    DialogFields fields;
    MainWindow->dialogBox("GOERR", fields);
    return;
  }
  WStatus& in = InStatus;
  TextStruct* line = in.firstline;
  while (line->nextline && line->linenum < errline) line = line->nextline;
  // The program may have lost lines since the run: the line reached is shown.
  in.curline = line;
  in.ncurline = in.ntopline = line->linenum;
  in.nindent = 0;
  in.npos = 0;
  WorkStatus = &InStatus;
  repaint();
}

void program() {
  haschanged = 1;
  ShowProgrammingAssistant();
  WStatus& b = *WorkStatus;
  b.npos = 0;
  b.nindent = 0;
  if (static_cast<int>(b.ncurline) - static_cast<int>(b.ntopline) > winlines - 2)
    b.ntopline = b.ncurline > 2 ? b.ncurline - 2 : 1;
  repaint();
}

// After Load input and the like: the input is shown from its first line.
void showLoadedInput() {
  WorkStatus = &InStatus;
  InStatus.ntopline = InStatus.ncurline = 1;
  InStatus.npos = 0;
  InStatus.nindent = 0;
  InStatus.curline = InStatus.firstline;
  repaint(true);
}

// Exit, and the close box: asks when the input changed; Cancel keeps the window.
bool exitWindow() {
  if (haschanged && AskSave() == MessageAnswer::Cancel) return false;
  haschanged = 0;
  QVA_OnDestroy();
  return true;
}

}  // namespace

bool Running() { return running; }

namespace {

const char kRecentPopup[] = "&Recent input files";

// A file name as a menu item's text: "&" stands for itself.
std::string menuText(const std::string& name) {
  std::string text;
  for (char c : name) {
    if (c == '&') text += '&';
    text += c;
  }
  return text;
}

enum class Loaded { Yes, Cancelled, Unreadable };

// Load input with a name already chosen.
Loaded loadInputFile(const std::string& name) {
  if (haschanged && AskSave() == MessageAnswer::Cancel) return Loaded::Cancelled;
  if (!ReadInput(name)) return Loaded::Unreadable;
  MainWindow->newInputDocument();
  NoteRecentFile(name);
  showLoadedInput();
  return Loaded::Yes;
}

void openRecentFile(std::size_t index) {
  if (index >= RecentFiles.size()) return;
  std::string name = RecentFiles[index];
  if (loadInputFile(name) == Loaded::Unreadable) {
    // A file that went away leaves the list.
    RecentFiles.erase(std::find(RecentFiles.begin(), RecentFiles.end(), name));
    if (!running) setMenu("QVMENU");
  }
}

void fillRecentFiles(std::vector<MenuItemTemplate>& items) {
  for (MenuItemTemplate& item : items) {
    if (item.kind == MenuItemTemplate::Kind::Popup && item.text == kRecentPopup) {
      item.items.clear();
      for (std::size_t i = 0; i < RecentFiles.size() && i < kMaxRecentFiles; i++) {
        MenuItemTemplate file;
        file.text = "&" + std::to_string(i + 1) + " " + menuText(RecentFiles[i]);
        file.id = kCmdRecentFile + static_cast<int>(i);
        item.items.push_back(file);
      }
      if (item.items.empty()) {
        MenuItemTemplate none;
        none.text = "(none)";
        item.items.push_back(none);
      }
    }
    fillRecentFiles(item.items);
  }
}

}  // namespace

MenuTemplate MainMenu() {
  MenuTemplate menu = FindMenu("QVMENU");
  fillRecentFiles(menu.items);
  return menu;
}

void NoteRecentFile(const std::string& name) {
  if (name.empty()) return;
  auto old = std::find(RecentFiles.begin(), RecentFiles.end(), name);
  if (old != RecentFiles.end()) {
    if (old == RecentFiles.begin()) return;
    RecentFiles.erase(old);
  }
  RecentFiles.insert(RecentFiles.begin(), name);
  if (RecentFiles.size() > kMaxRecentFiles) RecentFiles.resize(kMaxRecentFiles);
  if (MainWindow && !running) setMenu("QVMENU");
}

bool OpenInputFile(const std::string& name) {
  if (!MainWindow || name.empty()) return false;
  return loadInputFile(name) == Loaded::Yes;
}
bool ClosePending() { return closePending; }
bool StopPending() { return stopPending; }

const std::string& ReadSS(int id) {
  stext.assign(MessageString(id).substr(0, kMaxStringLength));
  return stext;
}

void DoMessages() {
  if (MainWindow) MainWindow->pumpMessage();
}

bool QVA_OnCreate(FrameWindow& window, bool showWelcome) {
  MainWindow = &window;
  SetHost(&TheFrameHost());
  FontSize = kDefaultFontSize;
  gwait = 0;
  hascaret = 0;
  haschanged = 0;
  running = closePending = false;
  ClearWin(InStatus, 0);
  ClearWin(OutStatus, 0);
  MakeInText(InStatus);
  WorkStatus = &InStatus;
  unsigned start = 0;
  if (showWelcome) {
    window.showWelcome(true);
    start = window.tickCount();
  }
  InitVars();
  stxt.clear();
  setMenu("QVMENU");
  saveiname.clear();
  saveoname.clear();
  if (showWelcome) {
    // A click or a key on the welcome window ends its time at once.
    while (window.tickCount() - start < kWelcomeMillis && !window.welcomeDismissed()) DoMessages();
    window.showWelcome(false);
  }
  ChangeFontSize(FontSize);
  if (!argpassed.empty() && ReadInput(argpassed)) {
    window.newInputDocument();
    NoteRecentFile(argpassed);
  }
  return true;
}

void QVA_OnDestroy() {
  if (haschanged) AskSave();
  if (hascaret) MainWindow->destroyCaret();
  hascaret = 0;
  MainWindow->destroyWindow();
}

namespace {

// A search that found nothing says so in the status line.
void reportSearch(bool found, const TextStruct* after) {
  if (found || stxt.empty()) return;
  std::string text = "\"" + stxt + "\" was not found";
  if (after) text += " after line " + std::to_string(after->linenum);
  MainWindow->showStatus(text + ".");
}

// Save graph as: the graph on the screen, or the last one drawn, as a PNG,
// SVG or PDF picture by the name's extension (PNG when the name has none).
// During a graph wait the dialog's own messages do not count towards the
// wait, so the graph stays until the user signals as before.
void saveGraphAs() {
  static const char kCaption[] = "Save graph as";
  if (!MainWindow->hasGraph()) {
    MainWindow->messageBox(kCaption, "No graph has been drawn yet.", MessageIcon::Information,
                           MessageButtons::Ok);
    return;
  }
  const int wait = gwait;
  std::string path = lastGraphFile;
  bool chosen = MainWindow->fileDialog(FileDialogKind::Save, "Pictures", "*.png *.svg *.pdf", path);
  if (chosen) {
    std::size_t slash = path.rfind('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".png";
    std::string reason;
    bool saved = MainWindow->saveGraph(path, reason);
    if (saved)
      lastGraphFile = path;
    else
      MainWindow->messageBoxWithDetail(kCaption, "The graph could not be saved: " + reason + ".",
                                       path, MessageIcon::Error, MessageButtons::Ok);
  }
  // A close or a stop asked for meanwhile ends the wait; nothing else does.
  if (!closePending && !stopPending) gwait = wait;
}

void editCommand(EditCommand command) {
  MainWindow->editCommand(command);
  // The editor changed its text itself: the buffers take it at once.
  MainWindow->takeEdits();
}

void command(int id) {
  if (id >= kCmdFont8 && id <= kCmdFont72) {
    ChangeFontSize(kFontSizes[id - kCmdFont8]);
    return;
  }
  switch (id) {
    case kCmdViewInput:
      WorkStatus = &InStatus;
      repaint();
      break;
    case kCmdViewOutput:
      WorkStatus = &OutStatus;
      repaint();
      break;
    case kCmdSwitch:
      WorkStatus = WorkStatus == &InStatus ? &OutStatus : &InStatus;
      repaint();
      break;
    case kCmdDeleteLine:
      // Deleting a line of the program changes it as typing does.
      if (WorkStatus == &InStatus) haschanged = 1;
      DelLine(*WorkStatus);
      break;
    case kCmdClearOutput:
      ClearWin(OutStatus, 1);
      break;
    case kCmdEvaluate:
      evaluate();
      break;
    case kCmdAbout: {
      DialogFields fields;
      MainWindow->dialogBox("ABOUT", fields);
      break;
    }
    case kCmdJumpToError:
      jumpToError();
      break;
    case kCmdRun:
      run();
      if (closePending) {
        closePending = false;
        exitWindow();
      }
      break;
    case kCmdSaveInputAs:
      SaveInputAs();
      repaint();
      break;
    case kCmdLoadInput:
      if (haschanged && AskSave() == MessageAnswer::Cancel) break;
      if (LoadInput()) {
        MainWindow->newInputDocument();
        NoteRecentFile(saveiname);
      }
      showLoadedInput();
      break;
    case kCmdSaveOutput:
      SaveOutput();
      break;
    case kCmdSaveInput:
      if (saveiname.empty()) {
        SaveInputAs();
        repaint();
      } else if (SaveInput(saveiname)) {
        NoteRecentFile(saveiname);
      }
      break;
    case kCmdExit:
      exitWindow();
      break;
    case kCmdFindText:
      DoFind();
      if (!stxt.empty()) reportSearch(DoSearch(nullptr), nullptr);
      repaint();
      break;
    case kCmdRepeatFind:
      if (stxt.empty()) DoFind();
      if (!stxt.empty()) {
        const TextStruct* after = WorkStatus->curline;
        reportSearch(DoSearch(after), after);
      }
      repaint();
      break;
    case kCmdHelpContents:
      MainWindow->showHelp("");
      break;
    case kCmdProgram:
      program();
      break;
    case kCmdKeywordHelp:
      DoKeyHelp();
      break;
    case kCmdNew:
      if (AskSave() == MessageAnswer::Cancel) break;
      ClearWin(InStatus, 1);
      MainWindow->newInputDocument();
      haschanged = 0;
      saveiname.clear();
      saveoname.clear();
      break;
    case kCmdSaveGraph:
      saveGraphAs();
      break;
    case kCmdClearVariables:
      ClearVars();
      break;
    case kCmdVariables:
      ShowVariablesViewer();
      break;
    case kCmdUndo: editCommand(EditCommand::Undo); break;
    case kCmdRedo: editCommand(EditCommand::Redo); break;
    case kCmdCut: editCommand(EditCommand::Cut); break;
    case kCmdCopy: editCommand(EditCommand::Copy); break;
    case kCmdPaste: editCommand(EditCommand::Paste); break;
    case kCmdSelectAll: editCommand(EditCommand::SelectAll); break;
    default:
      if (id >= kCmdRecentFile && id <= kCmdLastRecentFile)
        openRecentFile(static_cast<std::size_t>(id - kCmdRecentFile));
      break;  // among them 100, the only item of the running and waiting menus
  }
}

}  // namespace

void QVA_OnCommand(int id) {
  if (!MainWindow) return;
  FrameWindow* window = MainWindow;
  if (!running) window->takeEdits();
  window->showStatus("");
  command(id);
  window->showBuffers();
}

bool WNDPROC(const WindowMessage& m) {
  if (m.kind == MessageKind::Close) {
    // During a run the close stops the program first (and ends a graph
    // wait); the window closes when the run is over.
    if (running) {
      closePending = true;
      gwait = 0;
      return false;
    }
    MainWindow->takeEdits();
    if (exitWindow()) return true;
    MainWindow->showBuffers();
    return false;
  }
  // During a run the menu's Stop ends it (and a graph wait), Save graph as
  // keeps the wait, and Switch shows the other pane; nothing else reaches
  // the commands.
  if (running && m.kind == MessageKind::Command) {
    switch (m.id) {
      case kCmdStop:
        stopPending = true;
        gwait = 0;
        return true;
      case kCmdSaveGraph:
        saveGraphAs();
        return true;
      case kCmdSwitch:
        if (gwait > 0 || GraphOnScreen()) break;
        WorkStatus = WorkStatus == &InStatus ? &OutStatus : &InStatus;
        repaint();
        return true;
      default:
        break;
    }
  }
  if (gwait > 0) {
    if (m.kind == MessageKind::Paint || m.kind == MessageKind::Char ||
        m.kind == MessageKind::Command || m.kind == MessageKind::LButtonDown)
      gwait--;
    return false;
  }
  if (m.kind == MessageKind::Paint) {
    // A graph being drawn stays on the client area.
    if (GraphOnScreen() || !m.surface) return false;
    QVA_OnPaint(*m.surface);
    return true;
  }
  // During a run only dialogs and graph waits take input.
  if (running) return false;
  if (m.kind == MessageKind::Command) {
    QVA_OnCommand(m.id);
    return true;
  }
  MainWindow->takeEdits();
  switch (m.kind) {
    case MessageKind::KeyDown:
      QVA_OnKey(m.key);
      break;
    case MessageKind::Char:
      QVA_OnChar(m.character);
      break;
    case MessageKind::VScroll:
      QVA_OnVScroll(m.code, m.pos);
      break;
    case MessageKind::HScroll:
      QVA_OnHScroll(m.code, m.pos);
      break;
    case MessageKind::LButtonDown:
      QVA_OnLButtonDown(m.x, m.y);
      break;
    case MessageKind::DropFile:
      OpenInputFile(m.text);
      break;
    default:
      return false;
  }
  MainWindow->showBuffers();
  return true;
}
