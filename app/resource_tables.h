// Menus, accelerators and dialog layouts of the main window, read from
// resources/menus.txt and resources/dialogs.txt (embedded at build time).
#pragma once

#include <string>
#include <vector>

struct MenuItemTemplate {
  enum class Kind { Command, Separator, Popup };
  Kind kind = Kind::Command;
  std::string text;  // with '&' before the mnemonic and '\t' before the shortcut
  int id = 0;
  bool checked = false;
  std::vector<MenuItemTemplate> items;  // of a pop-up
};

struct MenuTemplate {
  std::string name;
  std::vector<MenuItemTemplate> items;  // the menu bar, in order
};

// Keys of the accelerator table and of the editor, independent of the window system.
enum class VKey { None, Back, Tab, Return, Escape, Cancel, PageUp, PageDown, End, Home,
                  Left, Up, Right, Down, Delete, F1, F2, F3, F4, F5, F6, F7, F8, F9,
                  F10, F11, F12 };

struct AcceleratorEntry {
  VKey key = VKey::None;  // a virtual key, or None when the entry is a character
  int character = 0;      // the character (a control code for ^X)
  bool control = false;
  bool alt = false;
  bool shift = false;  // the key wants Shift as well (SHIFT)
  int id = 0;
};

struct DialogControl {
  enum class Kind { Icon, Text, Edit, Button };
  Kind kind = Kind::Text;
  int id = -1;
  std::string text;
  int length = 0;        // of an edit field
  bool isDefault = false;  // of a button
};

struct DialogTemplate {
  std::string name;
  std::string caption;  // empty for a bordered pop-up
  std::vector<DialogControl> controls;
};

// The tables, parsed once. Unknown names give an empty template.
const MenuTemplate& FindMenu(const std::string& name);
const std::vector<AcceleratorEntry>& Accelerators();
const DialogTemplate& FindDialog(const std::string& name);

// The command of a key-down (key with modifiers) or of a typed character
// (key None); 0 when the table has none.
int TranslateAccelerator(VKey key, int character, bool control, bool alt, bool shift = false);

// Parsers, exposed for the tests.
std::vector<MenuTemplate> ParseMenus(const std::string& text,
                                     std::vector<AcceleratorEntry>* accelerators);
std::vector<DialogTemplate> ParseDialogs(const std::string& text);
