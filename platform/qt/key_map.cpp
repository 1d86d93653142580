// Key translation.
#include "platform/qt/key_map.h"

#include <Qt>

// Answers two separate questions about a key press: which editing or function key it is, and which
// character it types. Both can apply to one press, as Backspace gives VKey::Back and the character
// 8, so a caller asks both and treats VKey::None and 0 as nothing to send.
VKey VKeyOf(int k) {
  switch (k) {
    case Qt::Key_Backspace: return VKey::Back;
    case Qt::Key_Tab: return VKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VKey::Return;
    case Qt::Key_Escape: return VKey::Escape;
    case Qt::Key_Cancel:
    case Qt::Key_Pause: return VKey::Cancel;
    case Qt::Key_PageUp: return VKey::PageUp;
    case Qt::Key_PageDown: return VKey::PageDown;
    case Qt::Key_End: return VKey::End;
    case Qt::Key_Home: return VKey::Home;
    case Qt::Key_Left: return VKey::Left;
    case Qt::Key_Up: return VKey::Up;
    case Qt::Key_Right: return VKey::Right;
    case Qt::Key_Down: return VKey::Down;
    case Qt::Key_Delete: return VKey::Delete;
    default: break;
  }
  // Relies on F1 to F12 being consecutive in both enumerations: F5 is 4 past F1 in each.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
    return static_cast<VKey>(static_cast<int>(VKey::F1) + (k - Qt::Key_F1));
  return VKey::None;
}

int CharacterOf(int k, const QString& text, bool control) {
  // Decided from the key before the text is looked at: Ctrl+C gives 67 - 65 + 1 = 3.
  if (control && k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
  // Delete is an editing key: the DEL its text holds is not typed.
  if (k == Qt::Key_Delete) return 0;
  // Text of several UTF-16 units, such as a character outside the basic plane, also comes here and
  // gives 0 unless the key is listed.
  if (text.size() != 1) {
    // Keys whose text some platforms leave empty.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return '\r';
    if (k == Qt::Key_Backspace) return '\b';
    if (k == Qt::Key_Tab) return '\t';
    if (k == Qt::Key_Escape) return 27;
    return 0;
  }
  return text.at(0).unicode();
}
