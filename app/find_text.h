// Finding a text in the shown buffer.
#pragma once

#include <string>

struct TextStruct;

// Shows the FIND dialog; afterwards stxt holds the text entered, or is empty after Cancel.
void DoFind();
// The dialog's answer into stxt: at most 38 characters on OK, empty on Cancel.
void FINDDLGPROC(int button, const std::string& field);
// Searches WorkStatus for stxt, from the first line (start null) or from the
// line after start. The first match becomes the current and the top line.
// The search does not wrap; without a match nothing changes.
bool DoSearch(const TextStruct* start);
