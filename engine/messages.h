// The string table: report texts (1 to 3) and the message of error n (string n + 9).
#pragma once

#include <string_view>

// Text of string `number`, empty when there is none.
std::string_view MessageString(int number);
// Message of error n.
std::string_view ErrorMessage(unsigned n);
