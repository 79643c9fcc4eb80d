/**module !Shapes built from points. */

/**shapes !A polygon with a fixed number of corners. */
typedef struct shape Shape;

/**shapes !Makes a triangle.
   Returns a null pointer when the points lie on one line. */
Shape *shape_triangle(Point a, Point b, Point c);

/**shapes !Area of a shape. */
double shape_area(const Shape *s);
