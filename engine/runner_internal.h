// Runner settings for tests and fuzzing, not part of the language.
#pragma once

// Bounds the number of lines one run executes (0: no bound). Past it the run
// ends as after a stop request (error 11).
void SetLineBudget(unsigned long lines);
