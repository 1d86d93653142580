// The statement dispatch table, in test order (ORDER MATTERS: keywords are
// prefix tests, so "numdif2" stands before "numdif" and "saveinputas " before
// "saveinput"; a line "c = 1" is a comment and "end1 = 5" ends the program).
#include "engine/dispatch.h"

#include "engine/statements.h"
#include "graphs/statements.h"
#include "lotus/statements.h"
#include "numlib/statements.h"

namespace {
void gminStatement() { gmin(1); }
void gmaxStatement() { gmin(0); }
}  // namespace

const StatementEntry kStatementTable[] = {
    {StatementTest::Prefix, "discard", DoDiscard},
    {StatementTest::Prefix, "keep", DoKeep},
    {StatementTest::Prefix, "clear", DoClear},
    {StatementTest::Empty, "", nullptr},
    {StatementTest::Prefix, "c ", DoComment},
    {StatementTest::Prefix, "//", DoComment},
    {StatementTest::Equal, "c", DoComment},
    {StatementTest::Prefix, "start", DoStart},
    {StatementTest::Prefix, "label", DoLabel},
    {StatementTest::Prefix, "stop", DoStop},
    {StatementTest::Prefix, "end", DoStop},
    {StatementTest::Prefix, "return", DoReturn},
    {StatementTest::Prefix, "goto", DoGoto},
    {StatementTest::Prefix, "call", DoCallStatement},
    {StatementTest::Prefix, ";", DoPrintText},
    {StatementTest::Prefix, "for ", DoFor},
    {StatementTest::Prefix, "next ", DoNext},
    {StatementTest::Prefix, "readtext ", readtext},
    {StatementTest::Prefix, "readvalue ", readvalue},
    {StatementTest::Prefix, "showvect ", showvect},
    {StatementTest::Prefix, "showmat ", showmat},
    {StatementTest::Prefix, "showpoly ", showpoly},
    {StatementTest::Prefix, "makevect ", makevect},
    {StatementTest::Prefix, "makemat ", makemat},
    {StatementTest::Prefix, "makepoly ", makepoly},
    {StatementTest::Prefix, "defpoly ", defpoly},
    {StatementTest::Prefix, "defvect ", defvect},
    {StatementTest::Prefix, "defmat ", defmat},
    {StatementTest::Prefix, "until ", DoUntil},
    {StatementTest::Prefix, "repeat", DoRepeat},
    {StatementTest::Prefix, "?", DoPrint},
    {StatementTest::Dispatcher, "", DoMat},
    {StatementTest::Dispatcher, "", DoPoly},
    {StatementTest::Prefix, "vectstat ", vectstat},
    {StatementTest::Prefix, "beep", DoBeep},
    {StatementTest::Prefix, "showoutput", showoutput},
    {StatementTest::Prefix, "message ", DoMessage},
    {StatementTest::Prefix, "saveinputas ", saveinputas},
    {StatementTest::Prefix, "saveinput", saveinput},
    {StatementTest::Prefix, "csimplex", csimplex},
    {StatementTest::Prefix, "cgradient", cgradient},
    {StatementTest::Prefix, "gradminimum", gradminimum},
    {StatementTest::Prefix, "nonlin", nonlin},
    {StatementTest::Prefix, "secant", secant},
    {StatementTest::Prefix, "bisection", bisection},
    {StatementTest::Prefix, "regula", regula},
    {StatementTest::Prefix, "newtonr", newtonr},
    {StatementTest::Prefix, "writelotus", writelotus},
    {StatementTest::Prefix, "readlotus", readlotus},
    {StatementTest::Prefix, "writecsv", writecsv},
    {StatementTest::Prefix, "readcsv", readcsv},
    {StatementTest::Prefix, "gmin", gminStatement},
    {StatementTest::Prefix, "gmax", gmaxStatement},
    {StatementTest::Prefix, "numdif2", numdif2},
    {StatementTest::Prefix, "numdif", numdif},
    {StatementTest::Prefix, "laginter", laginter},
    {StatementTest::Prefix, "cubeinter", cubeinter},
    {StatementTest::Prefix, "integrate", integrate},
    {StatementTest::Prefix, "rk4", rk4},
    {StatementTest::Prefix, "graphxy", graphxy},
    {StatementTest::Prefix, "graph3d", graph3d},
    {StatementTest::Assignment, "=", DoAssignment},
    {StatementTest::Prefix, "pause", DoPause},
    {StatementTest::Prefix, "askstop", DoPause},
};

const int kStatementCount = sizeof(kStatementTable) / sizeof(kStatementTable[0]);
