// Fixed-step classical Runge-Kutta: the method is the template in rk4.h, so
// that each caller's slopes are inlined into its loop.
#include "numlib/rk4.h"
