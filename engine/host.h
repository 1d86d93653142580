// Everything the engine asks of the outside world. The window and the batch
// mode each implement it; statements never ask which one they run under.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class MessageIcon { Information, Warning, Error, Question };

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

enum class PenStyle { Solid, Dash, Dot, DashDot, Null };

// Drawing surface of a graph: the client area of the window, or an
// off-screen picture in batch mode. Coordinates are device pixels, origin at
// the top left; lines, outlines and text are drawn with the current pen,
// brush and text colour, all 1 pixel wide lines without antialiasing. Callers
// keep coordinates within a few client sizes of the area (graph code clips
// what lies further out); an implementation may clamp wilder values.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int clientWidth() const = 0;
  virtual int clientHeight() const = 0;
  // Average character width and height (plus external leading) of the default font.
  virtual int textWidth() const = 0;
  virtual int textHeight() const = 0;
  virtual void clear(Rgb colour) = 0;
  virtual void setPen(Rgb colour, PenStyle style, int width) = 0;
  virtual void setBrush(Rgb colour, bool hollow) = 0;
  virtual void setTextColour(Rgb colour) = 0;
  // lineTo draws from the current position to (x, y), both end pixels
  // included, and makes (x, y) the current position.
  virtual void moveTo(int x, int y) = 0;
  virtual void lineTo(int x, int y) = 0;
  // The outline runs through the pixels left..right and top..bottom, both
  // ends included; the inside is filled with the brush unless it is hollow.
  // The ellipse is inscribed in the same square of pixels.
  virtual void rectangle(int left, int top, int right, int bottom) = 0;
  virtual void ellipse(int left, int top, int right, int bottom) = 0;
  virtual void setPixel(int x, int y, Rgb colour) = 0;
  // Text with its top-left corner at (x, y); vertical draws it turned 90 degrees
  // counter-clockwise, reading upwards.
  virtual void text(int x, int y, const std::string& s, bool vertical = false) = 0;
};

// A canvas that draws nothing, with the batch mode's client size and font
// metrics: the default host's canvas, and one for tests.
class NullCanvas final : public Canvas {
 public:
  int clientWidth() const override { return 640; }
  int clientHeight() const override { return 480; }
  int textWidth() const override { return 8; }
  int textHeight() const override { return 16; }
  void clear(Rgb) override {}
  void setPen(Rgb, PenStyle, int) override {}
  void setBrush(Rgb, bool) override {}
  void setTextColour(Rgb) override {}
  void moveTo(int, int) override {}
  void lineTo(int, int) override {}
  void rectangle(int, int, int, int) override {}
  void ellipse(int, int, int, int) override {}
  void setPixel(int, int, Rgb) override {}
  void text(int, int, const std::string&, bool) override {}
};

// Where a run stands, handed to the host about every 20 ms while it runs.
struct RunProgress {
  unsigned line = 0;            // the program line being run
  const char* statement = "";   // its statement text
  unsigned long steps = 0;      // steps of that line's statement so far
  double seconds = 0;           // since the run began
};

// The statement's name as progress shows it: the first word of its text, at
// most 20 characters.
std::string_view ProgressStatementName(const RunProgress& progress);

class Host {
 public:
  virtual ~Host() = default;
  // Asks for a value with the prompt; false when the user cancelled.
  virtual bool readValue(const std::string& prompt, std::string& answer) = 0;
  // Shows the pause dialog; false when the user chose to stop the program.
  virtual bool pauseProgram() = 0;
  virtual void messageBox(const std::string& caption, const std::string& text,
                          MessageIcon icon) = 0;
  virtual void beep() = 0;
  // The output buffer has become the shown buffer: show it now.
  virtual void showOutput() = 0;
  // A buffer was replaced or cleared: repaint (erasing the background when asked).
  virtual void bufferChanged(bool erase) = 0;
  // A file the program was to write could not be written (`reason` says why,
  // as the system gave it). The window has shown its message box already;
  // batch mode names the file on standard error and ends with status 3.
  virtual void writeFailed(const std::string& /*file*/, const std::string& /*reason*/) {}
  // During a run: a line of the output is final (the run only appends after
  // it), in the order the lines were printed. Batch mode writes it out at once.
  virtual void outputLineDone(std::string_view) {}
  // The canvas a graph draws on, prepared for a new graph: in the window the
  // menu bar shows the waiting menu, the scroll bars and the caret are hidden.
  // The canvas stays valid until graphWait or the next beginGraph. A graph
  // that finds after this call that it cannot be drawn (the client area is too
  // small) returns without drawing or waiting and raises an error, which ends
  // the run.
  virtual Canvas& beginGraph() = 0;
  // The graph is drawn: waits until the user signals that it has been seen
  // (in the window the graph wait handshake, then the running menu, the wait
  // cursor and a repaint with erase; in batch mode the picture is kept and the
  // wait returns at once).
  virtual void graphWait() = 0;
  // Asked between program lines: true when the user wants the run stopped
  // (Escape or Ctrl+Break in the window). The batch host never asks to stop.
  virtual bool stopRequested() { return false; }
  // Asked during a run, between lines and inside long statements, about every
  // 20 ms: the host may show the progress, repaint and take input; true asks
  // the run to stop. By default it asks stopRequested.
  virtual bool pollRun(const RunProgress&) { return stopRequested(); }
  // Asked once as a run starts: whether pollRun can ever say yes or wants to
  // see progress (when not, the runner does not ask).
  virtual bool canRequestStop() const { return false; }
};

// A host that answers every request quietly: readvalue gets no value, a
// pause goes on, nothing is shown, graphs draw on a NullCanvas and never
// wait. The host in use until one is set; tests and tools derive from it for
// the few requests they watch.
class SilentHost : public Host {
 public:
  bool readValue(const std::string&, std::string&) override { return false; }
  bool pauseProgram() override { return true; }
  void messageBox(const std::string&, const std::string&, MessageIcon) override {}
  void beep() override {}
  void showOutput() override {}
  void bufferChanged(bool) override {}
  Canvas& beginGraph() override { return m_canvas; }
  void graphWait() override {}

 private:
  NullCanvas m_canvas;
};

// The host in use. Until one is set, a silent host answers every request.
Host& host();
void SetHost(Host* h);
