// The far heap: the memory the system takes for save-under images, work buffers
// and font scratch. An optional budget (MIBO_FAR_HEAP=bytes, or
// far_heap_set_budget) lets every "no memory" path be tried.
#pragma once
#include <cstdint>

// nullptr when the request does not fit in what is left of the budget.
void* far_alloc(uint32_t bytes);
void far_free(void* block);

// The most bytes that may be taken at once; a negative value means no limit.
void far_heap_set_budget(long bytes);
// Bytes currently taken.
uint32_t far_heap_used();
