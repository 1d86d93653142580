// The host in use, with a silent default for code that runs before one is set.
#include "engine/host.h"

namespace {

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

class NullHost final : public Host {
 public:
  bool readValue(const std::string&, std::string&) override { return false; }
  bool pauseProgram() override { return true; }
  void messageBox(const std::string&, const std::string&, MessageIcon) override {}
  void beep() override {}
  void showOutput() override {}
  void bufferChanged(bool) override {}
  Canvas& beginGraph() override { return canvas; }
  void graphWait() override {}

 private:
  NullCanvas canvas;
};

NullHost nullHost;
Host* current = &nullHost;

}  // namespace

Host& host() { return *current; }
void SetHost(Host* h) { current = h ? h : &nullHost; }
