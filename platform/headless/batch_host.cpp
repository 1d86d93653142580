// The batch host.
#include "platform/headless/batch_host.h"

#include <poll.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/limits.h"
#include "engine/run_state.h"

namespace {

// Waits until the answers' stream has a byte to read, or a stop is asked
// for: a signal that came just before a blocking read would leave the read
// waiting. The stream is unbuffered, so what poll sees is all there is.
bool waitForAnswer(std::FILE* in) {
  const int fd = fileno(in);
  for (;;) {
    if (dostop) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 50);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
  }
}

// The off-screen client area of batch mode and its default font's metrics.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

}  // namespace

BatchHost::BatchHost(std::FILE* in, std::FILE* err, GraphPictureMaker makePicture)
    : m_in(in), m_err(err), m_makePicture(makePicture) {
  // Answers are read a byte at a time: nothing waits in a buffer that the
  // wait for an answer cannot see.
  if (m_in) std::setvbuf(m_in, nullptr, _IONBF, 0);
}

BatchHost::~BatchHost() = default;

bool BatchHost::pollRun(const RunProgress& progress) {
  // The display waits half a second, so short runs never show one.
  if (m_progress && progress.seconds >= 0.5) {
    std::string statement(ProgressStatementName(progress));
    std::fprintf(m_err, "\r\033[Kquorva: line %u %s  %lu steps  %.1f s", progress.line,
                 statement.c_str(), progress.steps, progress.seconds);
    std::fflush(m_err);
    m_progressShown = true;
  }
  // Signals stop the run through RequestStop, not through the poll.
  return false;
}

void BatchHost::clearProgress() {
  if (!m_progressShown) return;
  std::fputs("\r\033[K", m_err);
  std::fflush(m_err);
  m_progressShown = false;
}

bool BatchHost::readValue(const std::string& prompt, std::string& answer) {
  clearProgress();
  std::fprintf(m_err, "%s\n", prompt.c_str());
  std::fflush(m_err);
  answer.clear();
  if (!m_in) return true;
  int c;
  while (waitForAnswer(m_in) && (c = std::fgetc(m_in)) != EOF && c != '\n') {
    // A line that never ends is refused once it passes the bound, so an
    // endless input cannot take the machine's memory.
    if (answer.size() >= kMaxAnswerLineBytes) {
      std::fprintf(m_err, "quorva: readvalue answer longer than %zu bytes\n", kMaxAnswerLineBytes);
      std::fflush(m_err);
      answer.clear();
      return false;
    }
    answer.push_back(static_cast<char>(c));
  }
  if (dostop) {
    answer.clear();
    return false;
  }
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

void BatchHost::messageBox(const std::string& caption, const std::string& text, MessageIcon) {
  clearProgress();
  std::fprintf(m_err, "%s %s\n", caption.c_str(), text.c_str());
  std::fflush(m_err);
}

void BatchHost::outputLineDone(std::string_view text) {
  if (!m_out) return;
  std::fwrite(text.data(), 1, text.size(), m_out);
  std::fputc('\n', m_out);
  std::fflush(m_out);
  m_linesWritten++;
}

void BatchHost::writeFailed(const std::string& file, const std::string& reason) {
  clearProgress();
  m_writeFailures = true;
  std::fprintf(m_err, "quorva: cannot write %s: %s\n", file.c_str(), reason.c_str());
  std::fflush(m_err);
}

Canvas& BatchHost::beginGraph() {
  m_picture.reset();
  if (m_makePicture) m_picture = m_makePicture(kClientWidth, kClientHeight);
  if (m_picture) return *m_picture;
  return m_blank;
}

// The wait returns at once; the picture is written as graph-N.png (or .svg,
// .pdf), N counting the graphs drawn from 1.
void BatchHost::graphWait() {
  m_graphCount++;
  if (m_graphDir.empty() || !m_picture) return;
  std::error_code made;
  std::filesystem::create_directories(m_graphDir, made);
  std::string path = m_graphDir + "/graph-" + std::to_string(m_graphCount) + "." +
                     GraphFormatExtension(m_graphFormat);
  std::string reason;
  if (!m_picture->save(path, m_graphFormat, reason)) {
    messageBox(path, "Unable to create or overwrite that file!\nGraph was not saved.",
               MessageIcon::Information);
    writeFailed(path, made ? made.message() : reason);
  }
}
