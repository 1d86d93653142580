// Characters of a buffer line.
#include "app/line_text.h"

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point of a well-formed UTF-8 sequence at pos, with its length;
// length 0 when the bytes there are not one (overlong, surrogate, too large,
// cut short).
LineCharacter decode(std::string_view text, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  unsigned char lead = byte(0);
  std::size_t length;
  char32_t c, least;
  if (lead < 0x80) return {1, lead};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (pos + length > text.size()) return {};
  for (std::size_t i = 1; i < length; i++) {
    if (!isContinuation(byte(i))) return {};
    c = (c << 6) | (byte(i) & 0x3F);
  }
  if (c < least || c > kLastCodePoint || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {length, c};
}

}  // namespace

bool ShownAsItself(char32_t c) {
  if (c == '\t') return true;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;         // control characters
  if (c == 0x2028 || c == 0x2029) return false;                     // line and paragraph separators
  if (c >= 0xD800 && c <= 0xDFFF) return false;                     // surrogates
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;  // non-characters
  if (c == 0xFFFC) return false;                                    // the object replacement character
  return c < kByteMarkBase;
}

LineCharacter CharacterAt(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return {};
  LineCharacter c = decode(text, pos);
  if (c.length > 0 && ShownAsItself(c.shown)) return c;
  // A byte that is not part of a character shown as itself stands alone.
  return {1, kByteMarkBase + static_cast<unsigned char>(text[pos])};
}

std::size_t NextCharacter(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  return pos + CharacterAt(text, pos).length;
}

std::size_t PreviousCharacter(std::string_view text, std::size_t pos) {
  // From the start: only a forward reading tells where characters begin.
  std::size_t at = 0, previous = 0;
  while (at < pos && at < text.size()) {
    previous = at;
    at = NextCharacter(text, at);
  }
  return previous;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); at = NextCharacter(text, at)) n++;
  return n;
}

std::size_t CharacterOffset(std::string_view text, std::size_t n) {
  std::size_t at = 0;
  for (; n > 0 && at < text.size(); n--) at = NextCharacter(text, at);
  return at;
}

void AppendShown(std::string& out, char32_t c) {
  if (IsByteMark(c)) {
    out.push_back(static_cast<char>(c - kByteMarkBase));
  } else if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}
