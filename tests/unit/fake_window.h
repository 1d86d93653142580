// A FrameWindow that records what the frame and the editor ask of it and
// answers dialogs from scripts, for tests without a display.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_window.h"
#include "app/resource_tables.h"

// A surface of fixed metrics that records what is drawn.
class RecordingSurface final : public EditorSurface {
 public:
  // One drawText call. The text is held as its own string, because the string_view passed in may
  // point at memory that is gone by the time a test looks.
  struct Text {
    int x, y;
    std::string text;
    Rgb colour;
  };
  // The edges as passed to fillRect. The colour is dropped, so tests can check where a fill went
  // but not its colour.
  struct Fill {
    int left, top, right, bottom;
  };
  // The getters read these on each call, so a test can resize the surface between two paints.
  int width = 800, height = 400;
  int cellHeight = 16, leading = 0, cellWidth = 8;
  // Both lists grow with every draw and are not cleared here. To look at one paint alone, clear
  // them before it.
  std::vector<Text> texts;
  std::vector<Fill> fills;

  int clientWidth() const override { return width; }
  int clientHeight() const override { return height; }
  int fontHeight() const override { return cellHeight; }
  int externalLeading() const override { return leading; }
  int averageCharWidth() const override { return cellWidth; }
  void fillRect(int l, int t, int r, int b, Rgb) override { fills.push_back({l, t, r, b}); }
  void drawText(int x, int y, std::string_view s, Rgb colour) override {
    texts.push_back({x, y, std::string(s), colour});
  }
};

// Each script queue is used from the front, one entry per request. A queue that runs dry gives the
// default answer instead of failing.
class FakeWindow final : public FrameWindow {
 public:
  struct DialogAnswer {
    int button;
    std::string text;  // for the dialog's edit field 101
  };
  struct MessageRecord {
    std::string caption, text;
    MessageIcon icon;
    MessageButtons buttons;
    std::string detail;
  };

  // Scripts.
  std::deque<DialogAnswer> dialogAnswers;    // default: Cancel
  std::deque<MessageAnswer> messageAnswers;  // default: Ok / Cancel
  std::deque<std::string> filePaths;         // empty string: the dialog is cancelled
  std::deque<WindowMessage> pending;         // delivered by pumpMessage, one per call
  bool stopKey = false;
  bool closeWhenPolled = false;  // the user closes the window during a run
  // Compared with pumps: 3 means dismissed from the third pumpMessage on, 0 means dismissed at the
  // first question.
  int dismissWelcomeAfterPumps = -1;  // the user clicks the welcome window (-1: never)

  // Records.
  int invalidations = 0, erasingInvalidations = 0, paintsNow = 0;
  std::vector<std::string> dialogs;  // names in the order shown
  // The fields as the caller filled them, before a scripted answer is written in. A later dialog
  // of the same name replaces the entry.
  std::map<std::string, DialogFields> lastFields;
  std::vector<MessageRecord> messages;
  std::vector<std::string> fileDialogs;  // "open FILTER PATTERN" / "save FILTER PATTERN INITIAL"
  std::vector<std::string> helpRequests;
  std::vector<std::string> menus;  // menu names set, in order
  std::set<int> checked;
  bool caretVisible = false;
  int caretX = -1, caretY = -1, caretWidth = 0, caretHeight = 0;
  int vMin = 0, vMax = 0, vPos = 0, hMin = 0, hMax = 0, hPos = 0;
  bool scrollBarsShown = true;
  bool waitCursor = false;
  bool running = false;
  bool destroyed = false;
  int pumps = 0;
  // With 32-bit unsigned, shown at tick 100 and closed at tick 300 reads 100, 4294966995.
  std::vector<unsigned> welcome;  // tick when shown, ~tick when closed
  // A simulated clock: it moves only when messages are pumped or the time is read, so runs are
  // repeatable.
  unsigned ticks = 0;
  RecordingSurface surface;

  void invalidate(bool erase) override {
    invalidations++;
    if (erase) erasingInvalidations++;
  }
  void paintNow() override { paintsNow++; }
  void withClientSurface(void (*draw)(EditorSurface&)) override { draw(surface); }
  void createCaret(int w, int h) override {
    caretWidth = w;
    caretHeight = h;
    // A new caret starts hidden until showCaret(true), even if the previous one was visible.
    caretVisible = false;
  }
  void destroyCaret() override { caretVisible = false; }
  void setCaretPos(int x, int y) override {
    caretX = x;
    caretY = y;
  }
  void showCaret(bool v) override { caretVisible = v; }
  void setScrollBar(ScrollBar bar, int min, int max, int pos) override {
    // Setting a range brings hidden bars back, so the order of this call and showScrollBars(false)
    // matters.
    scrollBarsShown = true;
    (bar == ScrollBar::Vertical ? vMin : hMin) = min;
    (bar == ScrollBar::Vertical ? vMax : hMax) = max;
    (bar == ScrollBar::Vertical ? vPos : hPos) = pos;
  }
  void showScrollBars(bool v) override { scrollBarsShown = v; }
  void setMenu(const MenuTemplate& m) override { menus.push_back(m.name); }
  void checkMenuItem(int id, bool c) override {
    if (c)
      checked.insert(id);
    else
      checked.erase(id);
  }
  void setWaitCursor(bool w) override { waitCursor = w; }
  void setEditorFont(int) override {}
  int dialogBox(const std::string& name, DialogFields& fields) override {
    dialogs.push_back(name);
    lastFields[name] = fields;
    // The unscripted Cancel leaves the caller's fields untouched.
    if (dialogAnswers.empty()) return 2;
    DialogAnswer a = dialogAnswers.front();
    dialogAnswers.pop_front();
    // Written whatever the button is, so an answer with no text empties field 101.
    fields[101] = a.text;
    return a.button;
  }
  void showWelcome(bool show) override { welcome.push_back(show ? ticks : ~ticks); }
  bool welcomeDismissed() override {
    return dismissWelcomeAfterPumps >= 0 && pumps >= dismissWelcomeAfterPumps;
  }
  MessageAnswer messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                           MessageButtons buttons) override {
    // Both kinds of message box share one record list and one answer queue; here the detail is
    // empty.
    return messageBoxWithDetail(caption, text, "", icon, buttons);
  }
  MessageAnswer messageBoxWithDetail(const std::string& caption, const std::string& text,
                                     const std::string& detail, MessageIcon icon,
                                     MessageButtons buttons) override {
    messages.push_back({caption, text, icon, buttons, detail});
    if (messageAnswers.empty())
      return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    MessageAnswer a = messageAnswers.front();
    messageAnswers.pop_front();
    return a;
  }
  bool fileDialog(FileDialogKind kind, const std::string& filter, const std::string& pattern,
                  std::string& path) override {
    // Recorded before path is overwritten, while it still holds the suggested name.
    fileDialogs.push_back((kind == FileDialogKind::Open ? "open " : "save ") + filter + " " +
                          pattern + (kind == FileDialogKind::Save ? " " + path : ""));
    // No entry and an empty entry both cancel and leave path alone, but only the empty entry is
    // there to be used up.
    if (filePaths.empty() || filePaths.front().empty()) {
      if (!filePaths.empty()) filePaths.pop_front();
      return false;
    }
    path = filePaths.front();
    filePaths.pop_front();
    return true;
  }
  void showHelp(const std::string& keyword) override { helpRequests.push_back(keyword); }
  bool setClipboardText(const std::string&) override { return true; }
  void beep() override {}
  void pumpMessage() override {
    // Counted before the queue is checked, so a loop waiting for time or for the welcome window to
    // be dismissed moves on even with no messages.
    pumps++;
    ticks += 100;
    if (pending.empty()) return;
    // Taken off the queue before it is dispatched, so a handler that pumps again gets the next
    // message and not this one.
    WindowMessage m = pending.front();
    pending.pop_front();
    // A test can queue a Paint without naming a surface.
    if (m.kind == MessageKind::Paint) m.surface = &surface;
    WNDPROC(m);
  }
  // Every read adds 10 and returns the new value, so a loop that only watches the clock also ends.
  unsigned tickCount() override { return ticks += 10; }
  bool stopKeyPressed() override {
    // The Close is handled before stopKey is read, so a change the handler makes to stopKey shows
    // in this answer. The flag stays set, and each later poll sends another Close.
    if (closeWhenPolled) {
      WindowMessage close;
      close.kind = MessageKind::Close;
      WNDPROC(close);
    }
    return stopKey;
  }
  void setRunning(bool r) override { running = r; }
  Canvas& graphCanvas() override { return nullCanvas; }
  // Only noted: the object and its records stay readable afterwards.
  void destroyWindow() override { destroyed = true; }
  void takeEdits() override { takes++; }
  void showBuffers() override { shows++; }
  void newInputDocument() override { newInputs++; }
  void editCommand(EditCommand c) override { editCommands.push_back(c); }
  void showStatus(const std::string& text) override {
    if (!text.empty()) statusLines.push_back(text);
  }

  int takes = 0, shows = 0, newInputs = 0;
  std::vector<EditCommand> editCommands;
  std::vector<std::string> statusLines;  // the non-empty ones, in order

 private:
  NullCanvas nullCanvas;
};

// A started frame over a fake window without the welcome window, painted
// once so the metrics are those of the surface (16 x 8 cells, 800 x 400:
// 25 rows, 100 columns).
inline void StartFrame(FakeWindow& w) {
  // Comes before the paint because WNDPROC is given only a message, not the window.
  QVA_OnCreate(w, false);
  WindowMessage paint;
  paint.kind = MessageKind::Paint;
  // Set by hand because this paint does not pass through pumpMessage; pumps and ticks are not
  // advanced for it. What it draws stays in the surface's lists.
  paint.surface = &w.surface;
  WNDPROC(paint);
}
