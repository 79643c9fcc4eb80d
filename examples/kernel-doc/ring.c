// SPDX-License-Identifier: GPL-2.0
/*
 * ring.c - the ring of pointers.
 */
#include <linux/spinlock.h>

#include "ring.h"

/**
 * ring_init() - Make a ring empty.
 * @r: the ring, which the caller allocated
 *
 * Context: Process context; @r must not be in use.
 */
void ring_init(struct ring *r)
{
	spin_lock_init(&r->lock);
	r->head = r->tail = 0;
	r->stats.pushed = r->stats.dropped = 0;
}

/**
 * ring_push() - Add an entry at the head.
 * @r: the ring
 * @entry: the entry; must not be %NULL
 *
 * Takes the lock with interrupts off, so that it may be called from an
 * interrupt handler::
 *
 *   if (ring_push(&dev->events, ev))
 *           dev_warn(dev, "event dropped\n");
 *
 * Return:
 * * 0 - @entry was added
 * * -ENOSPC - the ring was full (see enum ring_state)
 */
int __must_check ring_push(struct ring *r, void *entry)
{
	unsigned long flags;
	int ret = 0;

	spin_lock_irqsave(&r->lock, flags);
	if ((r->head + 1) % RING_MAX == r->tail) {
		r->stats.dropped++;
		ret = -ENOSPC;
	} else {
		r->slots[r->head] = entry;
		r->head = (r->head + 1) % RING_MAX;
		r->stats.pushed++;
	}
	spin_unlock_irqrestore(&r->lock, flags);
	return ret;
}

/**
 * ring_pop() - Take the entry at the tail.
 * @r: the ring
 *
 * Return: the entry, or %NULL when the ring is empty.
 */
void *ring_pop(struct ring *r)
{
	unsigned long flags;
	void *entry = NULL;

	spin_lock_irqsave(&r->lock, flags);
	if (!ring_empty(r)) {
		entry = r->slots[r->tail];
		r->tail = (r->tail + 1) % RING_MAX;
	}
	spin_unlock_irqrestore(&r->lock, flags);
	return entry;
}

/**
 * ring_for_each() - Visit every entry, tail first.
 * @r: the ring
 * @visit: called for each entry until it returns %false
 *
 * Note: @visit runs with the lock held and must not sleep.
 */
void ring_for_each(struct ring *r, ring_visit_t visit)
{
	unsigned long flags;
	unsigned int i;

	spin_lock_irqsave(&r->lock, flags);
	for (i = r->tail; i != r->head; i = (i + 1) % RING_MAX)
		if (!visit(r, r->slots[i]))
			break;
	spin_unlock_irqrestore(&r->lock, flags);
}
