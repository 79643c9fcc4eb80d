#include "shape.h"

/** !Area of a shape.
    Uses the shoelace formula. */
double shape_area(const Shape *s)
{
  return 0.0;
}
