// The page's stand-in for the window.
#include "platform/web/web_frame.h"

#include "engine/host.h"

namespace {

// The field of the expression dialog (resources/dialogs.txt, EXPR).
constexpr int kExpressionField = 101;
constexpr int kButtonOk = 1;
constexpr int kButtonCancel = 2;

}  // namespace

int WebFrame::dialogBox(const std::string& name, DialogFields& fields) {
  // A dialog of another name is cancelled too, and leaves the waiting text in place.
  if (name != "EXPR" || m_dialogText.empty()) return kButtonCancel;
  fields[kExpressionField] = m_dialogText;
  // Each text serves one dialog; the next is cancelled unless setDialogText supplies another.
  m_dialogText.clear();
  return kButtonOk;
}

MessageAnswer WebFrame::messageBox(const std::string& caption, const std::string& text,
                                   MessageIcon icon, MessageButtons buttons) {
  host().messageBox(caption, text, icon);
  // The host's box returns no choice, so anything but a plain Ok box is answered Cancel.
  return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void WebFrame::beep() { host().beep(); }
