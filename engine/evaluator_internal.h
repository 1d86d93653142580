// Internals of the evaluator shared by its two paths, and a switch for tests.
#pragma once

#include <cstddef>

// The reference evaluation: parses text[0 .. length) (NUL at text[length]) and
// computes as it goes, raising errors as it meets them.
void ReferenceEvaluate(const char* text, std::size_t length, double& value);
// Factors nested over all evaluations in progress (call( inside call( ...).
int CurrentFactorDepth();

// With fast evaluation off, every expression takes the reference path (for
// the tests that compare the two).
void SetFastEvaluation(bool on);
bool FastEvaluation();
