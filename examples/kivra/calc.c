#include "calc.h"

int calc_calls;

/** !Adds two numbers.
    The definition counts the call. */
int calc_add(int a, int b)
{
  calc_calls++;
  return a + b;
}

int calc_mul(int a, int b)
{
  /** Uses repeated addition for small factors. */
  calc_calls++;
  return a * b;
}
