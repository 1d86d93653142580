// The host in use, with a silent default for code that runs before one is set.
#include "engine/host.h"

namespace {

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

std::string_view ProgressStatementName(const RunProgress& progress) {
  std::string_view text = progress.statement ? progress.statement : "";
  std::size_t end = text.find_first_of(" \t");
  if (end != std::string_view::npos) text = text.substr(0, end);
  return text.substr(0, 20);
}
