// Statement parameter blocks: the line cursor and the key test.
#pragma once

// Makes the next line current. At the last line nothing moves and the
// statement text becomes empty, so every following key test fails. Returns
// whether it moved.
bool MoveOn();
// Makes the preceding line current; at the first line nothing changes.
bool MoveBack();
// 1 when text begins with key; otherwise raises error 14 and returns 0.
int hasfirst(const char* text, const char* key);
// A setting read from the program variable `name`, or its default when there
// is no such variable (the failed lookup leaves no error).
double GetSetting(const char* name, double defaultValue);
