// Qt keys as the editor's and the accelerator table's keys.
#pragma once

#include <QString>

#include "app/resource_tables.h"

VKey VKeyOf(int qtKey);
// The character a key press types: its text, or for Ctrl with a letter the
// control code (Ctrl+Y is 25); 0 when it types none.
int CharacterOf(int qtKey, const QString& text, bool control);
