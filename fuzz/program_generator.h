// A generator of valid programs for fuzzing: the fuzzer's bytes are read as a
// stream of choices (which statement, which operand, which size, which value),
// so that a small change of the bytes makes a small change of the program and
// coverage guidance keeps working. Every statement of the language is made,
// with its parameter block, and expressions may run subroutines through call(
// that clear, re-create, resize or assign the variables which the calling
// statement holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace programfuzz {

struct GeneratorOptions {
  // Whether statements that evaluate their expression up to a million times
  // (integrate, the gradient and simplex fits) may be made: only when an
  // evaluation budget bounds the run.
  bool costlyStatements = true;
};

struct GeneratedProgram {
  std::string text;                  // the program, lines ended by LF
  std::vector<std::string> answers;  // answers to readvalue, in order
};

// The program for the choice bytes. Bytes that run out read as 0, which is
// always the simplest choice, so every input gives a program.
GeneratedProgram GenerateProgram(const std::uint8_t* data, std::size_t size,
                                 const GeneratorOptions& options);

}  // namespace programfuzz
