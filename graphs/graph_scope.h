// One graph at a time: a graph statement reached while another one draws
// (through call( in one of its expressions) is refused with an error, so the
// canvas of the first stays its own.
#pragma once

#include "engine/errors.h"
#include "engine/run_state.h"

class GraphScope {
 public:
  GraphScope() : m_refused(s_active) {
    if (m_refused)
      RaiseError(kErrGraphNested);
    else
      s_active = true;
  }
  ~GraphScope() {
    if (!m_refused) s_active = false;
  }
  GraphScope(const GraphScope&) = delete;
  GraphScope& operator=(const GraphScope&) = delete;
  bool refused() const { return m_refused; }

 private:
  static inline bool s_active = false;
  bool m_refused;
};
