// Switches for the tests, the fuzz targets and the benchmarks; not part of the
// language, and never set by a host.
#pragma once

// Bounds the number of lines one run executes (0: no bound). Past it the run
// ends as after a stop request (error 11).
void SetLineBudget(unsigned long lines);

// The fast paths (on by default): the line plans with the labels and loop
// heads they keep (line_plan.h), and the compiled expressions. Off, every line
// runs through the runner's plain table loop and every expression through the
// reference evaluator, and nothing found in the program text is kept for the
// run; the differential tests run each program both ways. Switch between
// runs, not during one.
void SetFastPaths(bool on);
bool FastPaths();

// Bounds the evaluations from now on (0: no bound), for fuzzing: past the
// bound every evaluation gives NaN at once and the run stops as after a stop
// request, so statements that evaluate in long loops end quickly.
void SetEvaluationBudget(unsigned long count);
// Evaluations made since the budget was last set (counted only while one is set).
unsigned long EvaluationsCounted();
