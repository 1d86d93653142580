// The file commands: the dialogs around the input and output files of
// engine/input_files.h.
#pragma once

#include "app/frame_window.h"

// Asks for a name (starting with saveiname), makes it saveiname and saves.
// False when cancelled or when the save failed.
bool SaveInputAs();
// Asks for a name (starting with saveoname) and writes the output buffer there.
void SaveOutput();
// Asks for an existing input file and reads it; false when cancelled or unreadable.
bool LoadInput();
// "Do you want to save it?" with Yes, No and Cancel; Yes saves through
// SaveInputAs. A Yes whose save is cancelled or fails answers Cancel, so the
// command that asked is abandoned and the input is not lost.
MessageAnswer AskSave();
