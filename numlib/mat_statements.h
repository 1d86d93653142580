// The matrix and vector statements that DoMat dispatches, and the input copies
// and results they share. Each routine reads npassed and the name slots of the
// current statement (numlib/operands.h) and reports failure through the run state.
#pragma once

#include <string>
#include <vector>

#include "engine/errors.h"

struct VarStruct;

// Element-wise and shape statements.
void Multiply();
void Add();
void Sub();
void Copy();
void Trans();
void id();
void SMult();
void GetRows();
void GetCols();
// Linear solvers and factorisations.
void GetDet();
void Invert();
void Gauss();
void SOR();
void DoQR();
// Eigenvalues and eigenvectors.
void Eigen();
void Eigenvec();
// Vector geometry.
void VectSize();
void VectDot();
void VectCross();
void VectDist();

// The values of an input operand, copied, so that creating a result of the
// same name (which reshapes and zero-fills it) cannot change what is read.
struct OperandCopy {
  long rows = 0;
  long cols = 0;
  std::vector<double> val;
};
OperandCopy CopyOperand(const VarStruct* v);

// Creates the result with CreateMatrix and copies values into it (rows x
// cols of them); null after error 31.
VarStruct* StoreResult(const std::string& name, long rows, long cols,
                       const std::vector<double>& values);

// Leaves the work variable `name` ("$1", "$2") in the variable list at 1 x 1,
// the size a statement shrinks it to when it ends; the work itself is done in
// the statement's own arrays. A work variable that the statement's result
// names is left alone: the result takes the name.
void ShrinkWorkArray(const char* name, const std::string& resultName);
