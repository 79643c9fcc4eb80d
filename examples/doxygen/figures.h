/**
 * @file figures.h
 * @brief Shapes in the plane: points, rectangles and their areas.
 *
 * @defgroup drawing Drawing
 * The types and functions that make and measure figures.
 * @{
 */
#ifndef FIGURES_H
#define FIGURES_H

/** The most figures a scene holds. */
#define FIG_MAX 64

/** A point in the plane. */
typedef struct fig_point {
  double x; /**< The distance across. */
  double y; /**< The distance down. */
} fig_point;

/** How a rectangle is drawn. */
enum fig_style {
  FIG_FILLED,  /**< Filled with its colour. */
  FIG_OUTLINE  ///< Only its edges.
};

/**
 * A rectangle, by two corners.
 *
 * The corners need not be in order: see fig_rect_normal().
 */
struct fig_rect {
  fig_point min; /**< One corner. */
  fig_point max; /**< The corner across from it. */
  enum fig_style style; /**< How it is drawn. */
};

/**
 * Makes a rectangle from two corners.
 *
 * @param[in] a one corner
 * @param[in] b the corner across from it
 * @param[out] out the rectangle, in normal order
 * @return 0, or -1 when @p out is `NULL`
 * @retval 0 the rectangle is made
 * @retval -1 @p out is `NULL`
 * @see fig_rect_area
 */
extern int fig_rect_make(fig_point a, fig_point b, struct fig_rect *out);

/**
 * The area of a rectangle.
 *
 * - zero for a rectangle of no width
 * - never negative
 *
 * @code
 * double a = fig_rect_area(&r);
 * @endcode
 *
 * @param r the rectangle
 * @returns its area
 * @note The style plays no part.
 * @since 1.1
 */
double fig_rect_area(const struct fig_rect *r);

/// Swaps the corners of @p r so that *min* is the smaller.
/// @param r the rectangle
/// @deprecated Make rectangles with fig_rect_make().
void fig_rect_normal(struct fig_rect *r);

/** @} */

#endif
