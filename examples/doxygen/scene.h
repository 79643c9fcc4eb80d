/**
 * @file scene.h
 * @brief A scene: shapes drawn in order.
 * @ingroup drawing
 */
#ifndef SCENE_H
#define SCENE_H

#include "figures.h"

/** @addtogroup drawing
 *  @{
 */

/// A scene of at most ::FIG_MAX rectangles.
typedef struct scene scene;

/**
 * @brief Adds a rectangle to a scene.
 * @details The scene keeps a copy.
 * @param s the scene
 * @param r the rectangle
 * @return the count of rectangles, or -1 when the scene is full
 * @warning Not safe to call from two threads at once.
 */
int scene_add(scene *s, const struct fig_rect *r);

/** @} */

/**
 * @fn void scene_clear(scene *s)
 * Empties @a s.
 * @param s the scene
 */
void scene_clear(scene *s);

/** The scenes drawn since the program began. */
extern int scene_count;

#endif
