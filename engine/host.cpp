// The host in use, with a silent default for code that runs before one is set.
#include "engine/host.h"

namespace {

SilentHost nullHost;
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
