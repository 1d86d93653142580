// Entry points of the matrix, polynomial, statistics and numerical-analysis statements.
#pragma once

// Matrix and vector statements; sets done when the line is one of them.
void DoMat();
// Polynomial, fitting and sorting statements; sets done when the line is one of them.
void DoPoly();
void vectstat();

void csimplex();
void cgradient();
void gradminimum();
void nonlin();
void secant();
void bisection();
void regula();
void newtonr();
// Minimum (flag 1) or maximum (flag 0) of one variable.
void gmin(int flag);
void numdif2();
void numdif();
void laginter();
void cubeinter();
void integrate();
void rk4();
