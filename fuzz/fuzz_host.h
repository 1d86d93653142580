// A host for fuzzing: answers every dialog at once and draws nowhere.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/host.h"

class FuzzHost final : public SilentHost {
 public:
  // canvas: where graphs draw (the default host's canvas, which keeps nothing).
  explicit FuzzHost(Canvas& canvas) : m_canvas(canvas) {}

  // The answers readvalue gets, in order (past the last: "1"); an empty list
  // gives the fixed cycle of "1+x", "1+x" and an empty answer.
  void setAnswers(std::vector<std::string> answers) {
    m_answers = std::move(answers);
    m_next = 0;
  }

  bool readValue(const std::string&, std::string& answer) override {
    if (!m_answers.empty()) {
      answer = m_next < m_answers.size() ? m_answers[m_next++] : "1";
      return true;
    }
    answer = (m_count++ % 3 == 2) ? "" : "1+x";
    return true;
  }
  Canvas& beginGraph() override { return m_canvas; }

 private:
  Canvas& m_canvas;
  unsigned m_count = 0;
  std::vector<std::string> m_answers;
  std::size_t m_next = 0;
};
