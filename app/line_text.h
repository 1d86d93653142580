// Characters of a buffer line. Lines hold bytes; the editor shows them as
// UTF-8. A character is a well-formed UTF-8 sequence of a code point the
// editor can show as it is, or else a single byte, shown as a mark of its own
// (kByteMarkBase + the byte) so that every byte survives editing and saving
// unchanged: control characters, a carriage return inside a line, and bytes
// that are not UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// U+10FF00 + byte: the mark that shows a byte standing for itself.
inline constexpr char32_t kByteMarkBase = 0x10FF00;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

struct LineCharacter {
  std::size_t length = 0;  // bytes; 0 only at the end of the text
  char32_t shown = 0;      // the code point shown: the character's, or its byte's mark
};

// True for a code point the editor shows as itself: a tab, or a printable
// character that is neither a line or paragraph separator nor one the text
// editor keeps for itself (the marks among them).
bool ShownAsItself(char32_t c);
// True for a byte's mark.
inline bool IsByteMark(char32_t c) { return c >= kByteMarkBase && c <= kLastCodePoint; }

// The character that begins at byte pos (pos at or past the end: length 0).
LineCharacter CharacterAt(std::string_view text, std::size_t pos);
// Byte position of the character after the one at pos (the end at most).
std::size_t NextCharacter(std::string_view text, std::size_t pos);
// Byte position of the character that ends at or before pos (0 at least).
std::size_t PreviousCharacter(std::string_view text, std::size_t pos);
// Characters in the text.
std::size_t CharacterCount(std::string_view text);
// Byte position of character number n (from 0); the end when the text is shorter.
std::size_t CharacterOffset(std::string_view text, std::size_t n);
// The bytes a shown code point stands for: a mark its byte, another its UTF-8.
void AppendShown(std::string& out, char32_t shown);
