// What the page's worker provides to the engine (host_library.js). Texts are
// bytes with a length; the page shows them as UTF-8, as the window does.
// The calls marked "waits" return only when the page has answered: the run is
// suspended meanwhile, and the worker goes on taking messages (Stop).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Waits: the answer to a readvalue prompt, written with quorva_set_answer;
// 0 when the user cancelled.
int web_read_value(const char* prompt, std::size_t length);
// Waits: 1 to go on, 0 to stop the program.
int web_pause();
// Waits until the message has been read.
void web_message(const char* caption, std::size_t captionLength, const char* text,
                 std::size_t textLength, int icon);
void web_beep();
void web_show_output();
// Lines of the output buffer for the page: `count` lines packed one after
// another, each ended by a line feed; `reset` when they replace everything
// shown, `tailFollows` when the last of them may still grow.
void web_output(const char* lines, std::size_t length, int reset, int tailFollows);
// Waits briefly for the page's messages: 1 when a stop was asked for.
int web_poll(unsigned line, double seconds);
// Waits until the page has dismissed the graph: the picture's RGBA pixels and
// the boxes of its texts (4 ints each).
void web_graph(const std::uint8_t* pixels, int width, int height, const int* textBoxes, int boxCount);
// The coverage (0..255) of one character of the graph font, drawn with its
// cell's top left at (margin, margin) in a width x height picture, the cell
// cellHeight pixels high.
void web_glyph(int character, int width, int height, int margin, int cellHeight, std::uint8_t* coverage);
// The end of a run or command: the whole output buffer as the batch mode writes it.
void web_finished(const char* output, std::size_t length, int status, unsigned errorLine);
}
