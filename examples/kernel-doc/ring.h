/* SPDX-License-Identifier: GPL-2.0 */
/*
 * ring.h - a fixed-size ring of pointers, in the kernel's style.
 */
#ifndef _RING_H
#define _RING_H

#include <linux/types.h>

/**
 * DOC: Ring buffers
 *
 * A ring holds up to %RING_MAX pointers. The producer calls ring_push()
 * and the consumer ring_pop(); both take the ring's lock, so either may
 * run in interrupt context. See &struct ring for the fields.
 */

/**
 * RING_MAX - The most entries a ring holds.
 */
#define RING_MAX 64

/**
 * enum ring_state - Where a ring stands.
 * @RING_EMPTY: nothing to pop
 * @RING_PARTIAL: some entries, and room for more
 * @RING_FULL: ring_push() would fail
 */
enum ring_state {
	RING_EMPTY,
	RING_PARTIAL,
	RING_FULL,
};

/**
 * struct ring - A ring of pointers.
 * @lock: taken by ring_push() and ring_pop()
 * @head: the next slot to fill
 * @tail: the next slot to empty
 * @slots: the entries
 * @stats: what the ring has seen
 * @stats.pushed: entries pushed since ring_init()
 * @stats.dropped: pushes refused because the ring was full
 */
struct ring {
	spinlock_t lock;
	unsigned int head;
	unsigned int tail;
	void *slots[RING_MAX];
	struct {
		u64 pushed;
		u64 dropped;
	} stats;
	/* private: */
	unsigned int debug_flags;
};

/**
 * typedef ring_visit_t - A callback for ring_for_each().
 * @r: the ring
 * @entry: one entry
 *
 * Return: %true to go on, %false to stop.
 */
typedef bool (*ring_visit_t)(struct ring *r, void *entry);

/**
 * ring_empty() - Whether a ring holds nothing.
 * @r: the ring
 *
 * Return: %true when @r holds no entry.
 */
static inline bool ring_empty(const struct ring *r)
{
	return r->head == r->tail;
}

void ring_init(struct ring *r);
int __must_check ring_push(struct ring *r, void *entry);
void *ring_pop(struct ring *r);
void ring_for_each(struct ring *r, ring_visit_t visit);

#endif /* _RING_H */
