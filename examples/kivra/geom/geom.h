/**library !Plane geometry.
   Points and shapes in two dimensions. */

/** !A point in the plane. */
typedef struct {
    int x; /** x coordinate */
    /** y coordinate */
    int y;
} Point;

/** !Distance of two points, rounded down. */
int geom_distance(Point a, Point b);
