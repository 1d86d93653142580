// The batch host.
#include "platform/headless/batch_host.h"

namespace {

// Until the off-screen picture canvas exists, graphs draw nowhere.
class BlankCanvas final : public Canvas {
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

}  // namespace

BatchHost::BatchHost(std::FILE* in, std::FILE* err)
    : m_in(in), m_err(err), m_canvas(std::make_unique<BlankCanvas>()) {}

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

Canvas& BatchHost::beginGraph() { return *m_canvas; }

void BatchHost::graphWait() { m_graphCount++; }
