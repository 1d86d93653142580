// What the frame and the editor ask of the window system: the main window's
// client area, caret, scroll bars, menus, dialogs, message pump and help.
// The Qt window implements it with text editors of its own for the panes;
// the unit tests use a recording fake that paints through EditorSurface.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/host.h"

struct MenuTemplate;

// The client area as the editor paints it. Coordinates are pixels from the
// top left; rectangles include left and top and exclude right and bottom.
class EditorSurface {
 public:
  virtual ~EditorSurface() = default;
  virtual int clientWidth() const = 0;
  virtual int clientHeight() const = 0;
  // Metrics of the editor font.
  virtual int fontHeight() const = 0;
  virtual int externalLeading() const = 0;
  virtual int averageCharWidth() const = 0;
  virtual void fillRect(int left, int top, int right, int bottom, Rgb colour) = 0;
  // Text with its top-left corner at (x, y), one character per averageCharWidth.
  virtual void drawText(int x, int y, std::string_view text, Rgb colour) = 0;
};

enum class MessageButtons { Ok, YesNoCancel };
// The text editor's own commands, on the pane shown.
enum class EditCommand { Undo, Redo, Cut, Copy, Paste, SelectAll };
enum class MessageAnswer { Ok, Yes, No, Cancel };
enum class ScrollBar { Horizontal, Vertical };
enum class FileDialogKind { Open, Save };

// Texts of a dialog's controls by id: set before it opens, read after it closed.
using DialogFields = std::map<int, std::string>;

class FrameWindow {
 public:
  virtual ~FrameWindow() = default;

  // Painting. invalidate asks for a paint of the whole client area; paintNow
  // paints before it returns; withClientSurface draws outside a paint.
  virtual void invalidate(bool erase) = 0;
  virtual void paintNow() = 0;
  virtual void withClientSurface(void (*draw)(EditorSurface&)) = 0;

  // The caret: one per window, hidden when created.
  virtual void createCaret(int width, int height) = 0;
  virtual void destroyCaret() = 0;
  virtual void setCaretPos(int x, int y) = 0;
  virtual void showCaret(bool visible) = 0;

  // Scroll bars; setting a range shows the bar again after showScrollBars(false).
  virtual void setScrollBar(ScrollBar bar, int min, int max, int pos) = 0;
  virtual void showScrollBars(bool visible) = 0;

  // Menus: the menu bar shown, and check marks of the main menu's items (kept
  // while another menu bar is shown).
  virtual void setMenu(const MenuTemplate& menu) = 0;
  virtual void checkMenuItem(int id, bool checked) = 0;
  virtual void setWaitCursor(bool wait) = 0;

  // The editor font: cell height in pixels (GetFont).
  virtual void setEditorFont(int pixelHeight) = 0;

  // Modal dialogs from resources/dialogs.txt; returns the id of the button
  // that closed it (2 for Escape).
  virtual int dialogBox(const std::string& name, DialogFields& fields) = 0;
  virtual void showWelcome(bool show) = 0;
  // True once the user clicked or typed on the welcome window, which then
  // needs to stay no longer.
  virtual bool welcomeDismissed() { return false; }
  virtual MessageAnswer messageBox(const std::string& caption, const std::string& text,
                                   MessageIcon icon, MessageButtons buttons) = 0;
  // A message box with a further line under its text (the file a question is
  // about); by default the text alone.
  virtual MessageAnswer messageBoxWithDetail(const std::string& caption, const std::string& text,
                                             const std::string& detail, MessageIcon icon,
                                             MessageButtons buttons) {
    (void)detail;
    return messageBox(caption, text, icon, buttons);
  }
  // Open or save dialog with one filter; path holds the initial name and the
  // chosen one. False on Cancel.
  virtual bool fileDialog(FileDialogKind kind, const std::string& filterText,
                          const std::string& pattern, std::string& path) = 0;
  // The help window at its contents (empty keyword) or at a keyword's topic.
  virtual void showHelp(const std::string& keyword) = 0;
  virtual bool setClipboardText(const std::string& text) = 0;
  virtual void beep() = 0;

  // Message pump: dispatches what is waiting, or waits a short while for it.
  virtual void pumpMessage() = 0;
  virtual unsigned tickCount() = 0;
  // During a run: true once the user has pressed Escape or Ctrl+Break (or
  // asked to close the window) since the run began.
  virtual bool stopKeyPressed() = 0;
  // Lets messages through to the main window during a run or keeps them out.
  virtual void setRunning(bool running) = 0;

  // The client area as a graph canvas, prepared by beginGraph.
  virtual Canvas& graphCanvas() = 0;

  // Ends the application after QVA_OnDestroy.
  virtual void destroyWindow() = 0;

  // A window whose panes are text editors of their own (the Qt window) holds
  // the text while the user edits. takeEdits puts the editors' text and caret
  // into the buffers before the frame reads or changes them; showBuffers shows
  // the buffers in the editors again afterwards (so do invalidate and
  // paintNow). A window that paints the buffers itself needs neither.
  virtual void takeEdits() {}
  virtual void showBuffers() {}
  // The input was replaced by a file or the template: its editing history
  // (what Undo takes back) starts afresh.
  virtual void newInputDocument() {}
  virtual void editCommand(EditCommand command) { (void)command; }
  // A line in the window's status bar, empty to clear it.
  virtual void showStatus(const std::string& text) { (void)text; }
  // During a run, with the output pane shown: shows the lines printed since
  // it was last shown (the output only grows during a run).
  virtual void showRunOutput() { showBuffers(); }
  // The graph on the client area, or the last one drawn: whether there is
  // one, and writing it as a picture file, PNG, SVG or PDF by the name's
  // extension (false with `reason` when it cannot be written).
  virtual bool hasGraph() const { return false; }
  virtual bool saveGraph(const std::string& path, std::string& reason) {
    (void)path;
    reason = "no graph has been drawn";
    return false;
  }
};

// The main window; null until it exists.
extern FrameWindow* MainWindow;
