// Statement parameter blocks: the line cursor, the key test and the readers
// of one parameter line.
#pragma once

#include <string>

// Makes the next line current. At the last line nothing moves and the
// statement text becomes empty, so every following key test fails. Returns
// whether it moved.
bool MoveOn();
// Makes the preceding line current; at the first line nothing changes.
bool MoveBack();
// 1 when text begins with key; otherwise raises kErrParameterLine and returns 0.
int hasfirst(const char* text, const char* key);

// Each Read function makes the next line current and tests its key; a missing
// key raises kErrParameterLine and the function returns false.

// The text after the key, kept for evaluation later.
bool ReadKeyText(const char* key, std::string& text);
// The variable name after the key.
bool ReadKeyName(const char* key, std::string& name);
// The value of the expression after the key; false also when it cannot be evaluated.
bool ReadKeyValue(const char* key, double& value);

// Whether the line after the current one begins with key. The cursor does not
// move, so a group of repeated lines ends without stepping back over its last line.
bool NextLineHasKey(const char* key);

// A setting read from the program variable `name`, or its default when there
// is no such variable (the failed lookup leaves no error).
double GetSetting(const char* name, double defaultValue);
