// The application frame: its state, start-up and ending, the window
// procedure's routing and the menu commands.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/frame_window.h"
#include "app/resource_tables.h"

class EditorSurface;

// Frame state (the buffers are engine/text_buffer.h, haschanged and the file
// names engine/input_files.h).
extern int FontSize;    // editor font height in pixels
extern int TextHeight;  // row height: font height plus external leading
extern int TextWidth;   // average character width
extern int winlines;    // whole rows of the client area
extern int winchars;    // whole columns of the client area
extern int hascaret;    // 1 once the caret has been created
extern int gwait;       // graph wait counter: while above 0 input only counts down
extern std::string stxt;       // search text, at most kMaxSearchLength characters
extern std::string argpassed;  // file named on the command line
extern std::string stext;      // target of ReadSS

inline constexpr int kMaxSearchLength = 38;
inline constexpr int kMaxExpressionLength = 399;
inline constexpr int kMaxStringLength = 99;   // ReadSS: 100 bytes with the terminator
inline constexpr unsigned kWelcomeMillis = 6000;

// Command ids of the menus (resources/menus.txt).
enum CommandId {
  kCmdWaiting = 100,
  kCmdViewInput = 101,
  kCmdViewOutput = 102,
  kCmdSwitch = 103,
  kCmdDeleteLine = 104,
  kCmdClearOutput = 105,
  kCmdEvaluate = 106,
  kCmdAbout = 107,
  kCmdJumpToError = 108,
  kCmdRun = 109,
  kCmdSaveInputAs = 110,
  kCmdLoadInput = 111,
  kCmdSaveOutput = 112,
  kCmdSaveInput = 113,
  kCmdExit = 114,
  kCmdFindText = 115,
  kCmdRepeatFind = 116,
  kCmdHelpContents = 117,
  kCmdProgram = 118,
  kCmdKeywordHelp = 119,
  kCmdFont8 = 120,   // 120 to 128: the font sizes, see kFontSizes
  kCmdFont72 = 128,
  kCmdNew = 129,
  kCmdClearVariables = 130,
  kCmdVariables = 131,
  kCmdStop = 132,       // during a run: ends it as Escape does
  kCmdSaveGraph = 133,  // the graph shown, or the last one drawn, as a picture file
  // The text editor's commands of the Editor menu.
  kCmdUndo = 140,
  kCmdRedo = 141,
  kCmdCut = 142,
  kCmdCopy = 143,
  kCmdPaste = 144,
  kCmdSelectAll = 145,
  // The recent input files of the File menu, newest first.
  kCmdRecentFile = 150,
  kCmdLastRecentFile = 150 + 8 - 1,
};

// The input files loaded or saved last, newest first; the window keeps them
// from one start of the program to the next.
inline constexpr std::size_t kMaxRecentFiles = 8;
extern std::vector<std::string> RecentFiles;
// Puts a file first in RecentFiles (once) and shows the list in the File menu.
void NoteRecentFile(const std::string& name);
// The main menu QVMENU with the recent files in its pop-up "&Recent input files".
MenuTemplate MainMenu();

// What the window system delivers to the window procedure.
enum class MessageKind { Paint, KeyDown, Char, Command, VScroll, HScroll, LButtonDown, Close,
                         DropFile };

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top,
                        Bottom, EndScroll };

struct WindowMessage {
  MessageKind kind = MessageKind::Paint;
  VKey key = VKey::None;  // KeyDown
  int character = 0;      // Char
  int id = 0;             // Command
  ScrollCode code = ScrollCode::EndScroll;  // VScroll, HScroll
  int pos = 0;                              // thumb position
  int x = 0, y = 0;                         // LButtonDown
  EditorSurface* surface = nullptr;         // Paint
  std::string text;                         // DropFile: the file's path
};

// The window procedure. Returns false when the message goes to the window
// system's default handling (while a graph waits, a paint just shows what
// is on the client area; a refused close keeps the window).
bool WNDPROC(const WindowMessage& message);

// Start-up with the window created but not yet shown; false fails creation.
// showWelcome false skips the welcome window and its 6 seconds.
bool QVA_OnCreate(FrameWindow& window, bool showWelcome);
void QVA_OnDestroy();
void QVA_OnCommand(int id);

// Opens an input file as Load input does, asking first when the input changed
// (a file dropped on the window, a recent file): false when nothing was loaded.
bool OpenInputFile(const std::string& name);

// Dispatches what is waiting for the window, or waits a short while.
void DoMessages();
// Loads string `id` of the string table into stext (at most 99 characters).
const std::string& ReadSS(int id);

// True while a program runs (menu RMENU).
bool Running();
// True when the window was asked to close during the run: the run stops and
// the window closes (asking like Exit) when it is over.
bool ClosePending();
// True once Stop was chosen from the menu during the run.
bool StopPending();
