// The page's host.
#include "platform/web/web_host.h"

#include <algorithm>

#include "engine/limits.h"
#include "engine/text_buffer.h"
#include "platform/web/web_imports.h"

namespace {

// The off-screen client area of graphs: the batch mode's, so the page shows
// the same pictures as the PNG files.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

}  // namespace

WebHost& TheWebHost() {
  static WebHost host;
  return host;
}

bool WebHost::readValue(const std::string& prompt, std::string& answer) {
  flushOutput();
  m_answer.clear();
  if (!web_read_value(prompt.data(), prompt.size())) return false;
  // One line, at most as long as the window's answer field takes.
  answer = m_answer.substr(0, std::min(m_answer.find_first_of("\r\n"), static_cast<std::size_t>(kMaxAnswerLength)));
  return true;
}

bool WebHost::pauseProgram() {
  flushOutput();
  return web_pause() != 0;
}

void WebHost::messageBox(const std::string& caption, const std::string& text, MessageIcon icon) {
  flushOutput();
  web_message(caption.data(), caption.size(), text.data(), text.size(), static_cast<int>(icon));
}

void WebHost::beep() { web_beep(); }

void WebHost::showOutput() {
  flushOutput();
  web_show_output();
}

// A buffer was cleared or replaced: the lines sent may be gone.
void WebHost::bufferChanged(bool) {
  m_lastSent = nullptr;
  m_resync = true;
}

Canvas& WebHost::beginGraph() {
  m_canvas.reset(kClientWidth, kClientHeight);
  return m_canvas;
}

void WebHost::graphWait() {
  flushOutput();
  const auto& boxes = m_canvas.textBoxes();
  web_graph(m_canvas.pixels(), m_canvas.clientWidth(), m_canvas.clientHeight(), boxes.data(),
            static_cast<int>(boxes.size() / 4));
}

bool WebHost::pollRun(const RunProgress& progress) {
  flushOutput();
  return web_poll(progress.line, progress.seconds) != 0;
}

void WebHost::forgetOutput() {
  m_lastSent = nullptr;
  m_resync = true;
}

// The printed lines are those before the output buffer's current line; the
// last of them may still grow (a ? with ; appends to it), so it is sent as
// the tail, which the next flush sends again.
void WebHost::flushOutput() {
  const WStatus& out = OutStatus;
  if (!out.curline) return;
  const TextStruct* last = out.curline->prevline;  // the last printed line
  const TextStruct* from = m_resync ? out.firstline : (m_lastSent ? m_lastSent->nextline : out.firstline);
  if (!last && !m_resync) return;
  std::string packed;
  const TextStruct* complete = m_resync ? nullptr : m_lastSent;
  for (const TextStruct* line = last ? from : nullptr; line; line = line->nextline) {
    packed.append(line->text);
    packed.push_back('\n');
    if (line == last) break;
    complete = line;
  }
  if (packed.empty() && !m_resync) return;
  web_output(packed.data(), packed.size(), m_resync ? 1 : 0, last ? 1 : 0);
  m_resync = false;
  m_lastSent = complete;
}
