// Error numbers of the graph statements beyond the original table; their
// messages are strings number + 9 of the string table.
#pragma once

inline constexpr unsigned kErrGraphRange = 63;      // a range is empty or not a number
inline constexpr unsigned kErrGraphArea = 64;       // the client area holds no grid interval
inline constexpr unsigned kErrGraphFlat = 65;       // the axis angles give Sc or Ss = 0
inline constexpr unsigned kErrGraphMatrix = 66;     // a matrix surface needs 2 x 2 values
inline constexpr unsigned kErrGraphNested = 67;     // a graph asked for while one is drawn
