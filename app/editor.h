// The editor view: the key, character, mouse and scroll handlers (the
// editor's rules on the shown buffer, whichever window shows it), and the
// painting of the buffer with line numbers and the caret for windows that
// paint through EditorSurface.
#pragma once

#include "app/resource_tables.h"

class EditorSurface;
struct TextStruct;
enum class ScrollCode;

inline constexpr unsigned kCommentColour = 0x0000FF;  // pure blue
inline constexpr unsigned kTextColour = 0x000000;
inline constexpr unsigned kBackground = 0xFFFFFF;
inline constexpr int kCaretWidth = 2;
inline constexpr int kTextColumn = 7;  // text starts 7 character widths in
inline constexpr int kScrollStep = 10; // horizontal shift when the caret leaves the view
// Typed characters below 32 and from DEL (127) on are control codes, not text.
inline constexpr int kDeleteCharacter = 127;

// The geometry the rules work with: row height and column width in pixels,
// and the whole rows and columns of the client area (line numbers and text),
// winlines and winchars. A paint measures them; a window whose editor paints
// itself tells them when its size or font changes.
void SetEditorMetrics(int rowHeight, int charWidth, int columns, int rows);

void QVA_OnPaint(EditorSurface& surface);
void PaintSLine(EditorSurface& surface, const TextStruct& line);
void PaintLine();
void SCPos();
void UpDateScrolls();
void QVA_OnKey(VKey key);
void QVA_OnChar(int character);
void QVA_OnLButtonDown(int x, int y);
void QVA_OnVScroll(ScrollCode code, int pos);
void QVA_OnHScroll(ScrollCode code, int pos);
