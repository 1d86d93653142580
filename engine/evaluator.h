// Expression evaluator: the entry points. A text is computed by its compiled
// program when it has one (compiled_expression.cpp), else by recursive descent
// (reference_evaluator.cpp); both give the same values and the same errors.
#pragma once

#include <cstddef>
#include <string_view>

// Evaluates the whole text as one expression. Left-over text is error 1.
// Never clears an error that was set before.
void Evaluate(const char* text, double& value);
// The length of the expression that leads text: up to the first "goto", else
// "then", else "to", else ";", else the whole text.
std::size_t LeadingExpressionLength(std::string_view text);
// Evaluates the leading expression of text (LeadingExpressionLength).
void IEvaluate(const char* text, double& value);
// Index of the first occurrence of sub in text, -1 when none.
int strpos(const char* text, const char* sub);
