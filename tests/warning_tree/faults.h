/* A header whose comments miss what their declarations hold, read by the
 * test that compares the warnings of --json with those printed. */

/**
 * ring_put() - Put a byte into a ring.
 * @r: the ring
 * @extra: no such parameter
 *
 * Return: 0, or -1 when the ring is full.
 */
int ring_put(struct ring *r, unsigned char byte);

/**
 * struct ring - A ring of bytes.
 * @size: its size
 */
struct ring {
	unsigned size;
	unsigned head;
};

/**
 * ring_get() - Take a byte.
 */
int ring_get_other(struct ring *r);

/**
 * This comment names no item.
 */
int loose(void);

/** @brief Clears a ring. @frobnicate it @param r the ring */
void ring_clear(struct ring *r);
