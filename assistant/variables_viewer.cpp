// The variables viewer over the variable store.
#include "assistant/variables_viewer.h"

#include <algorithm>
#include <cstdio>

#include "assistant/programming_assistant.h"
#include "engine/limits.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

// Lists the names in the variable store, then answers selection and copying by name. No pointer
// into the store is kept between events: each looks the name up again, so a variable deleted in
// the meantime gives no result. The clipboard and the message box are reached only through the
// VariablesDialogs passed in.
const char* const kVarsCaption = "Active Variables";
const char* const kVarsHelpCaption = "Help";
const char* const kVarsHelpText =
    "Select the variable you want to copy to another application and then press the Copy "
    "button.\n\nAn ASCII version will be send to the clipboard.\n\nNow select Edit, Paste in the "
    "destination application.\n\nIn Excel, use the Data Parse command to extract the values.";
const char* const kVarsNoValue = "-";

namespace {

std::string formatElement(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%23.18g", value);
  return buf;
}

std::string formatCount(unsigned n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(n));
  return buf;
}

}  // namespace

std::vector<std::string> VarsInit() {
  std::vector<std::string> names;
  for (VarStruct* v = firstvar; v; v = v->nextvar)
    if (v->name[0] != '$') names.emplace_back(v->name);
  // ListBoxLess ignores case, so names differing only in case compare equal; the stable sort
  // leaves those in store order.
  std::stable_sort(names.begin(), names.end(), ListBoxLess);
  return names;
}

std::optional<VariableSummary> VarsSelect(const std::string& name) {
  const VarStruct* v = LookupVar(name);
  if (!v) return std::nullopt;
  // A variable without stored values shows 0 as its first element.
  double first = v->val.empty() ? 0.0 : v->val[0];
  return VariableSummary{formatCount(v->rsize), formatCount(v->csize), formatElement(first)};
}

std::string ClipboardText(const VarStruct& v) {
  // Widened before multiplying, so the product is not computed in unsigned int, where it could
  // wrap.
  unsigned long long elements = static_cast<unsigned long long>(v.rsize) * v.csize;
  std::string out;
  out.reserve(static_cast<std::size_t>(elements * kClipboardBytesPerElement));
  char number[kNumberBufferSize];
  for (unsigned r = 1; r <= v.rsize; r++) {
    for (unsigned c = 1; c <= v.csize; c++) {
      if (c > 1) out += ' ';
      // Values lie row by row: with 3 columns, element [2][1] is at index 3. An index past the
      // stored values prints as 0.
      std::size_t at = static_cast<std::size_t>(r - 1) * v.csize + (c - 1);
      pnum(number, at < v.val.size() ? v.val[at] : 0.0);
      out += number;
    }
    out += '\n';
  }
  return out;
}

void VarsCopy(const std::optional<std::string>& selected, VariablesDialogs& ui) {
  if (!selected) return;
  const VarStruct* v = LookupVar(*selected);
  if (!v) return;
  ui.setClipboardText(ClipboardText(*v));
}

void VarsHelp(VariablesDialogs& ui) { ui.showInformation(kVarsHelpCaption, kVarsHelpText); }
