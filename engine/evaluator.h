// Expression evaluator: recursive descent that computes while it parses.
#pragma once

// Evaluates the whole text as one expression. Left-over text is error 1.
// Never clears an error that was set before.
void Evaluate(const char* text, double& value);
// Evaluates the text before the first "goto", else "then", else "to", else ";".
void IEvaluate(const char* text, double& value);
// Index of the first occurrence of sub in text, -1 when none.
int strpos(const char* text, const char* sub);
// Copies exactly n characters of src to dst and terminates dst.
void strlcopy(char* dst, const char* src, int n);
