// The batch host.
#include "platform/headless/batch_host.h"

#include <filesystem>
#include <system_error>

#include "platform/headless/offscreen_gui.h"
#include "platform/qt/painter_canvas.h"

namespace {

// The off-screen client area of batch mode and its default font's metrics.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

}  // namespace

BatchHost::BatchHost(std::FILE* in, std::FILE* err) : m_in(in), m_err(err) {}

BatchHost::~BatchHost() = default;

bool BatchHost::readValue(const std::string& prompt, std::string& answer) {
  std::fprintf(m_err, "%s\n", prompt.c_str());
  std::fflush(m_err);
  answer.clear();
  if (!m_in) return true;
  int c;
  while ((c = std::fgetc(m_in)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

void BatchHost::messageBox(const std::string& caption, const std::string& text, MessageIcon) {
  std::fprintf(m_err, "%s %s\n", caption.c_str(), text.c_str());
  std::fflush(m_err);
}

Canvas& BatchHost::beginGraph() {
  EnsureOffscreenGui();
  m_canvas = std::make_unique<PainterCanvas>(kClientWidth, kClientHeight,
                                             PainterCanvas::defaultFont(),
                                             PainterCanvas::kDefaultTextWidth,
                                             PainterCanvas::kDefaultTextHeight);
  return *m_canvas;
}

// The wait returns at once; the picture is written as graph-N.png, N counting
// the graphs drawn from 1.
void BatchHost::graphWait() {
  m_graphCount++;
  if (m_graphDir.empty() || !m_canvas) return;
  std::error_code ignored;
  std::filesystem::create_directories(m_graphDir, ignored);
  std::string path = m_graphDir + "/graph-" + std::to_string(m_graphCount) + ".png";
  if (!m_canvas->image().save(QString::fromLocal8Bit(path.c_str()), "PNG"))
    messageBox(path, "Unable to create or overwrite that file!\nGraph was not saved.",
               MessageIcon::Information);
}
