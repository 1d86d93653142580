// The engine's own statements, called from the dispatch table.
#pragma once

// Control flow.
void DoStart();
void DoLabel();
void DoStop();
void DoReturn();
void DoGoto();
void DoCallStatement();
void DoFor();
void DoNext();
void DoRepeat();
void DoUntil();
// Runs the condition of an if line; returns true when the statement part is to run,
// with etext moved to it. The plan keeps where the parts of the line stand.
struct IfPlan;
bool DoIf(IfPlan& plan);

// Printing, comments, assignment.
void DoComment();
void DoPrintText();
void DoPrint();
void DoAssignment();

// Definition and display.
void DoClear();
void makevect();
void makemat();
void makepoly();
void defvect();
void defmat();
void defpoly();
void showvect();
void showmat();
void showpoly();

// Interaction and output control.
void DoDiscard();
void DoKeep();
void readtext();
void readvalue();
void DoPause();
void DoMessage();
void DoBeep();
void showoutput();
void saveinputas();
void saveinput();

// Resets the readvalue prompt to "Please enter a value:".
void ResetPrompt();

// Finds the line "label NAME" (first column); null when there is none.
struct TextStruct;
TextStruct* FindLabel(const char* name);
