// The Programming Assistant (PROG dialog) and the variables viewer (VARS
// dialog), opened by the Program and Variables commands of the frame.
#pragma once

// Runs the Programming Assistant modally; inserts its statements into the input buffer.
void ShowProgrammingAssistant();
// Runs the variables viewer modally.
void ShowVariablesViewer();
