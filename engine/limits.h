// Fixed capacities of the language. Each limits what is read; none excuses an overrun.
#pragma once

#include <cstddef>

inline constexpr int kMaxNameLength = 19;        // variable names, GetName and the evaluator
inline constexpr int kMaxNumberText = 35;        // characters of one number in an expression
inline constexpr long kMaxBlockValues = 8191;    // values in one variable (rows x cols)
inline constexpr int kMaxPromptLength = 99;      // readtext prompt
inline constexpr int kMaxAnswerLength = 399;     // readvalue answer (dtext)
inline constexpr int kMaxCallDepth = 200;        // nesting of call and call( (error 39)
inline constexpr int kMaxExprNesting = 100;      // nesting of factors in one expression (error 40)
inline constexpr int kNumberBufferSize = 32;     // room for one number printed with pnum
inline constexpr std::size_t kMaxLineLength = 1048576;  // characters of one program line run (error 41)


// Lines the output buffer may hold during one run; the line that would pass it
// ends the run with error 43 (batch mode counts the lines it writes the same way).
inline constexpr std::size_t kMaxOutputLines = 1000000;
// A program file: at most this many bytes and lines are loaded.
inline constexpr std::size_t kMaxProgramBytes = 64u * 1024 * 1024;
inline constexpr std::size_t kMaxProgramLines = 1000000;
// An answer line on a readvalue's standard input (batch mode): a longer line is refused.
inline constexpr std::size_t kMaxAnswerLineBytes = 65536;

// Factor nesting summed over every evaluation in progress (call( inside
// call( ...), so nested subroutines cannot exhaust the machine stack.
inline constexpr int kMaxTotalFactorNesting = 2000;
