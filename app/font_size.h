// The editor font and its nine sizes.
#pragma once

// Sizes in pixels by command id 120 to 128 (the ids of 24 and 28 are out of
// sequence; the menu lists the sizes in order).
inline constexpr int kFontSizes[] = {8, 10, 12, 16, 20, 28, 36, 24, 72};
inline constexpr int kFirstFontCommand = 120;
inline constexpr int kDefaultFontSize = 16;

// Creates the editor font for FontSize.
void GetFont();
// Moves the check mark, sets FontSize and the font, and repaints with erase.
void ChangeFontSize(int size);
