// Parsing of the menu, accelerator and dialog resources.
#include "app/resource_tables.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <sstream>

// Turns two embedded texts into menu, accelerator and dialog tables and answers lookups in them by
// name or key. A text is cut into lines and words, then a parser walks the lines: a keyword opens
// a block and END closes it. Menus and accelerators share one text, so a single pass fills both
// tables. The lookups parse on first use and keep the result in function-local statics, so the
// references they return stay valid after the call. Lines that fit no known form are passed over
// without an error.
extern const char kMenusText[];
extern const std::size_t kMenusText_size;
extern const char kDialogsText[];
extern const std::size_t kDialogsText_size;

namespace {

// One line split into words; a word in double quotes may hold blanks, and
// \t, \n, \" and \\ stand for a tab, a line end, a quote and a backslash.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      word.push_back('"');  // marks a quoted word
      i++;
      while (i < line.size() && line[i] != '"') {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          c = e == 't' ? '\t' : e == 'n' ? '\n' : e;
        }
        word.push_back(c);
      }
      // Steps over the closing quote. If the quote is never closed, i ends one past the size,
      // which still ends the outer loop.
      i++;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        word.push_back(line[i++]);
    }
    words.push_back(word);
  }
  return words;
}

// The quote mark kept by splitWords tells a quoted text from a bare keyword, and lets an empty
// quoted text survive as a word of one character.
bool isQuoted(const std::string& w) { return !w.empty() && w[0] == '"'; }
std::string unquote(const std::string& w) { return isQuoted(w) ? w.substr(1) : w; }

std::vector<std::vector<std::string>> lines(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Without this, an empty line of a CRLF text would pass the blank test below and give a word
    // list with no w[0], which both parsers read unchecked.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    out.push_back(splitWords(line));
  }
  return out;
}

struct KeyName {
  const char* name;
  VKey key;
};
// ORDER: none; looked up by name.
const KeyName kKeyNames[] = {
    {"VK_BACK", VKey::Back},   {"VK_TAB", VKey::Tab},     {"VK_RETURN", VKey::Return},
    {"VK_ESCAPE", VKey::Escape}, {"VK_CANCEL", VKey::Cancel}, {"VK_PRIOR", VKey::PageUp},
    {"VK_NEXT", VKey::PageDown}, {"VK_END", VKey::End},   {"VK_HOME", VKey::Home},
    {"VK_LEFT", VKey::Left},   {"VK_UP", VKey::Up},       {"VK_RIGHT", VKey::Right},
    {"VK_DOWN", VKey::Down},   {"VK_DELETE", VKey::Delete}, {"VK_F1", VKey::F1},
    {"VK_F2", VKey::F2},       {"VK_F3", VKey::F3},       {"VK_F4", VKey::F4},
    {"VK_F5", VKey::F5},       {"VK_F6", VKey::F6},       {"VK_F7", VKey::F7},
    {"VK_F8", VKey::F8},       {"VK_F9", VKey::F9},       {"VK_F10", VKey::F10},
    {"VK_F11", VKey::F11},     {"VK_F12", VKey::F12},
};

// Reads a key, an id and then modifiers in any order. Expects a freshly constructed entry, because
// an unknown key name is noticed by a.key still being None. On false the caller drops the entry.
bool parseAccelerator(const std::vector<std::string>& w, AcceleratorEntry& a) {
  if (w.size() < 2) return false;
  const std::string& key = w[0];
  if (isQuoted(key)) {
    std::string c = unquote(key);
    if (c.size() != 1) return false;
    a.character = static_cast<unsigned char>(c[0]);
  } else if (key.size() == 2 && key[0] == '^') {
    // ^C gives 67 - 64 = 3, and ^c gives the same after toupper.
    a.character = std::toupper(static_cast<unsigned char>(key[1])) - '@';
  } else {
    for (const KeyName& k : kKeyNames)
      if (key == k.name) a.key = k.key;
    if (a.key == VKey::None) return false;
  }
  a.id = std::atoi(w[1].c_str());
  for (std::size_t i = 2; i < w.size(); i++) {
    if (w[i] == "CONTROL") a.control = true;
    if (w[i] == "ALT") a.alt = true;
    if (w[i] == "SHIFT") a.shift = true;
  }
  return true;
}

}  // namespace

std::vector<MenuTemplate> ParseMenus(const std::string& text,
                                     std::vector<AcceleratorEntry>* accelerators) {
  std::vector<MenuTemplate> menus;
  // The open pop-ups, innermost last; empty outside a MENU block.
  std::vector<std::vector<MenuItemTemplate>*> open;
  bool inAccelerators = false;
  for (const auto& w : lines(text)) {
    const std::string& word = w[0];
    if (inAccelerators) {
      if (word == "END") {
        inAccelerators = false;
      } else {
        AcceleratorEntry a;
        // With a null accelerators the block is still consumed up to END, just not stored.
        if (accelerators && parseAccelerator(w, a)) accelerators->push_back(a);
      }
      continue;
    }
    if (word == "MENU" && open.empty() && w.size() > 1) {
      // A menu is added only while open is empty, so growing menus here cannot invalidate a
      // pointer held in open.
      menus.push_back(MenuTemplate{w[1], {}});
      open.push_back(&menus.back().items);
    } else if (word == "ACCELERATORS" && open.empty()) {
      inAccelerators = true;
    } else if (open.empty()) {
      continue;
    } else if (word == "END") {
      open.pop_back();
    } else if (word == "SEPARATOR") {
      MenuItemTemplate item;
      item.kind = MenuItemTemplate::Kind::Separator;
      open.back()->push_back(item);
    } else if (word == "POPUP" && w.size() > 1) {
      MenuItemTemplate item;
      item.kind = MenuItemTemplate::Kind::Popup;
      item.text = unquote(w[1]);
      open.back()->push_back(item);
      // Points into the item just appended. The parent list gets no further item until END pops
      // this level, so the pointer holds while it is in use. A POPUP inside a MENU makes open two
      // deep, and two ENDs empty it again.
      open.push_back(&open.back()->back().items);
    } else if (word == "ITEM" && w.size() > 2) {
      MenuItemTemplate item;
      item.text = unquote(w[1]);
      item.id = std::atoi(w[2].c_str());
      item.checked = w.size() > 3 && w[3] == "CHECKED";
      open.back()->push_back(item);
    }
  }
  return menus;
}

std::vector<DialogTemplate> ParseDialogs(const std::string& text) {
  std::vector<DialogTemplate> dialogs;
  bool inDialog = false;
  for (const auto& w : lines(text)) {
    const std::string& word = w[0];
    if (!inDialog) {
      if (word == "DIALOG" && w.size() > 2) {
        dialogs.push_back(DialogTemplate{w[1], unquote(w[2]), {}});
        inDialog = true;
      }
      continue;
    }
    // Made afresh for each line, so fields that a kind does not set keep their defaults, such as
    // id -1 for an ICON.
    DialogControl c;
    if (word == "END") {
      inDialog = false;
      continue;
    } else if (word == "ICON") {
      c.kind = DialogControl::Kind::Icon;
    } else if (word == "TEXT" && w.size() > 2) {
      c.kind = DialogControl::Kind::Text;
      c.id = std::atoi(w[1].c_str());
      c.text = unquote(w[2]);
    } else if (word == "EDIT" && w.size() > 2) {
      c.kind = DialogControl::Kind::Edit;
      c.id = std::atoi(w[1].c_str());
      c.length = std::atoi(w[2].c_str());
    } else if (word == "BUTTON" && w.size() > 2) {
      c.kind = DialogControl::Kind::Button;
      c.id = std::atoi(w[1].c_str());
      c.text = unquote(w[2]);
      c.isDefault = w.size() > 3 && w[3] == "DEFAULT";
    } else {
      continue;
    }
    dialogs.back().controls.push_back(c);
  }
  return dialogs;
}

namespace {

struct MenuTables {
  std::vector<MenuTemplate> menus;
  std::vector<AcceleratorEntry> accelerators;
};

const MenuTables& menuTables() {
  static const MenuTables tables = [] {
    MenuTables t;
    t.menus = ParseMenus(std::string(kMenusText, kMenusText_size), &t.accelerators);
    return t;
  }();
  return tables;
}

}  // namespace

const MenuTemplate& FindMenu(const std::string& name) {
  // Static, so that the reference returned for an unknown name outlives the call. Of two menus
  // with the same name, the first in the text wins.
  static const MenuTemplate empty;
  for (const MenuTemplate& m : menuTables().menus)
    if (m.name == name) return m;
  return empty;
}

const std::vector<AcceleratorEntry>& Accelerators() { return menuTables().accelerators; }

const DialogTemplate& FindDialog(const std::string& name) {
  static const std::vector<DialogTemplate> dialogs =
      ParseDialogs(std::string(kDialogsText, kDialogsText_size));
  static const DialogTemplate empty;
  for (const DialogTemplate& d : dialogs)
    if (d.name == name) return d;
  return empty;
}

int TranslateAccelerator(VKey key, int character, bool control, bool alt, bool shift) {
  // An entry with SHIFT wants Shift; one without takes the key either way,
  // unless an entry with SHIFT names the same key.
  for (bool exact : {true, false}) {
    for (const AcceleratorEntry& a : Accelerators()) {
      // With Shift held, the first pass tries the SHIFT entries and the second the rest. Without
      // Shift both passes look at the same entries, so the second finds nothing new.
      if (exact ? a.shift != shift : a.shift) continue;
      // A typed code 3 with control set still matches a ^C entry that lacks CONTROL, as both keys
      // are None and 3 is below 32. Alt must agree in any case.
      if (a.control != control || a.alt != alt) {
        // A control character carries its Ctrl in the code itself.
        if (!(key == VKey::None && a.key == VKey::None && a.character < 32 && a.alt == alt))
          continue;
      }
      // A key-down is compared by virtual key alone and a typed character by its code alone.
      // Within a pass the first matching entry of the table wins.
      if (key != VKey::None && a.key == key) return a.id;
      if (key == VKey::None && a.key == VKey::None && a.character == character) return a.id;
    }
  }
  return 0;
}
