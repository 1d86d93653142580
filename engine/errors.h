#pragma once

// Every error a run can end with, in number order. The message of error N is
// string N + 9 of resources/strings.txt (ErrorMessage in messages.h); each
// constant carries its message as a comment. Numbers 53, 54, 58 and 59 have
// no message and are never raised.

inline constexpr unsigned kErrSyntax = 1;                     // Syntax error in expression.
inline constexpr unsigned kErrGammaNegative = 2;              // Negative argument for partial gamma function.
inline constexpr unsigned kErrMissingParen = 3;               // Missing closing ) bracket.
inline constexpr unsigned kErrMissingBracket = 4;             // Missing ] in indexing a vector/matrix element.
inline constexpr unsigned kErrMissingTo = 5;                  // Missing 'to' or 'goto'.
inline constexpr unsigned kErrUnknownVariable = 6;            // Unknown variable name.
inline constexpr unsigned kErrNormalEnd = 7;                  // Program completed without error.
inline constexpr unsigned kErrUnknownInstruction = 8;         // Instruction not recognized!
inline constexpr unsigned kErrLabelNotFound = 9;              // Label not found.
inline constexpr unsigned kErrReturnWithoutCall = 10;         // Encounterred "return" without a matching "call".
inline constexpr unsigned kErrStopped = 11;                   // User terminated program execution.
inline constexpr unsigned kErrUntilWithoutRepeat = 12;        // Matching "repeat" not found for "until".
inline constexpr unsigned kErrIndexRange = 13;                // Index of bounds.
inline constexpr unsigned kErrParameterLine = 14;             // Different : line expected, or syntax error!
inline constexpr unsigned kErrLoopVariable = 15;              // Loop variable expected.
inline constexpr unsigned kErrNextWithoutFor = 16;            // Matching "for" statement could not be found.
inline constexpr unsigned kErrArgumentCount = 17;             // Incorrect number of arguments.
inline constexpr unsigned kErrWrongSizes = 18;                // Matrices are of wrong sizes.
inline constexpr unsigned kErrSingular = 19;                  // Unable to solve. Matrix is singular.
inline constexpr unsigned kErrNoMoreRoots = 20;               // Polynomial has no more roots.
inline constexpr unsigned kErrTooManyRoots = 21;              // polyweier can handle no more than 300 roots!
inline constexpr unsigned kErrTooFewPoints = 22;              // Too few data points for degree of polynomial.
inline constexpr unsigned kErrPolynomialTooBig = 23;          // Polynomial to big!
inline constexpr unsigned kErrZeroPolynomial = 24;            // Can not divide with a zero polynomial!
inline constexpr unsigned kErrTooFewVariables = 25;           // At least two variables are required.
inline constexpr unsigned kErrEquationCount = 26;             // Requires same number of variables and equations,
inline constexpr unsigned kErrLotusRange = 27;                // Lotus range incorrectly given.
inline constexpr unsigned kErrFileOpen = 28;                  // Could not open or create file.
inline constexpr unsigned kErrNotLotus = 29;                  // Not a lotus file, or incorrect version.
inline constexpr unsigned kErrSearchRange = 30;               // Invalid starting search range given,
inline constexpr unsigned kErrMatrixSize = 31;                // Unable to create matrix. (Not enough memory?)
inline constexpr unsigned kErrNoValue = 32;                   // User did not enter a value for 'readvalue'.
inline constexpr unsigned kErrDomain = 33;                    // A domain error (such as log(-1)) has occurred!
inline constexpr unsigned kErrSingularity = 34;               // A singular error (such as pow(0,2)) has occurred!
inline constexpr unsigned kErrOverflow = 35;                  // An overflow error (such as exp(1000)) has occurred!
inline constexpr unsigned kErrUnderflow = 36;                 // An underflow error (such as exp(-1000)) has occurred!
inline constexpr unsigned kErrPrecisionLoss = 37;             // Loss of significance (eg sin(10e70)) has occurred!
inline constexpr unsigned kErrMissingValuesLine = 38;         // Expected another line with a colon and values.
inline constexpr unsigned kErrCallDepth = 39;                 // Subroutine calls nested too deeply (more than 200 levels).
inline constexpr unsigned kErrExprNesting = 40;               // Expression nested too deeply.
inline constexpr unsigned kErrLineTooLong = 41;               // Program line too long (more than 1048576 characters).
inline constexpr unsigned kErrClearInExpression = 42;         // clear can not be used in a subroutine that call( runs inside an expression.
inline constexpr unsigned kErrOutputTooLong = 43;             // Output too long (more than 1000000 lines).
inline constexpr unsigned kErrOutOfMemory = 44;               // Not enough memory to go on.
inline constexpr unsigned kErrRemaindersDoNotShrink = 45;     // polybcf could not reduce the remainders. (Coefficients too large?)
inline constexpr unsigned kErrTooFewValues = 46;              // At least two values are required for a standard deviation.
inline constexpr unsigned kErrNotSaved = 47;                  // The program could not be saved.
inline constexpr unsigned kErrTooManyPoints = 48;             // csimplex and cgradient can use no more than 8191 points!
inline constexpr unsigned kErrPointsNotANumber = 49;          // The number of points of csimplex or cgradient is not a number!
inline constexpr unsigned kErrRk4Steps = 50;                  // rk4 needs a number of steps from 1 to 1000000!
inline constexpr unsigned kErrRepeatedAbscissa = 51;          // Interpolation data has two equal x values!
inline constexpr unsigned kErrAbscissaOrder = 52;             // cubeinter needs x data in increasing order!
inline constexpr unsigned kErrTooManyEquations = 55;          // nonlin can handle no more than 49 equations and variables!
inline constexpr unsigned kErrTooManySimplexVariables = 56;   // csimplex can handle no more than 25 variables!
inline constexpr unsigned kErrTooManyGradientVariables = 57;  // gradminimum and cgradient can handle no more than 50 variables!
inline constexpr unsigned kErrWorksheetTooLong = 60;          // Lotus file too long to be read.
inline constexpr unsigned kErrCsvQuotes = 61;                 // Unbalanced quotes in a CSV file.
inline constexpr unsigned kErrCsvRagged = 62;                 // Rows of a CSV file have different numbers of cells.
inline constexpr unsigned kErrGraphRange = 63;                // Graph range is empty, or not a number.
inline constexpr unsigned kErrGraphArea = 64;                 // Window too small to draw the graph.
inline constexpr unsigned kErrGraphFlat = 65;                 // The axis angles of graph3d give a flat picture.
inline constexpr unsigned kErrGraphMatrix = 66;               // graph3d needs a matrix with at least two rows and two columns.
inline constexpr unsigned kErrGraphNested = 67;               // A graph can not be drawn while another graph is drawn.
inline constexpr unsigned kErrCsvTooLong = 68;                // CSV file too long to be read.

// Every numbered error, for tables that walk the catalogue.
inline constexpr unsigned kAllErrors[] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 55, 56,
    57, 60, 61, 62, 63, 64, 65, 66, 67, 68};
