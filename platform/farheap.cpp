// The far heap: blocks from the host's heap, each with a small header holding
// its size, counted against an optional budget so that every "no memory" path
// of the system can be tried. Owns the budget and the count of bytes taken.
#include "platform/farheap.h"

#include <cstddef>
#include <cstdlib>

#include "settings/config.h"

namespace {

// The header in front of every block; 16 bytes keep the block aligned.
struct alignas(16) BlockHeader {
  uint32_t bytes;
};
static_assert(sizeof(BlockHeader) == 16);

struct FarHeap {
  bool budget_known = false;  // MIBO_FAR_HEAP read, or a budget set
  long budget_bytes = -1;     // negative: no limit
  uint32_t used_bytes = 0;
};

FarHeap heap;

// MIBO_FAR_HEAP=bytes, read at the first use (a bad value stops the program
// at its start, so here it can only be unset).
void read_budget() {
  if (heap.budget_known) return;
  heap.budget_known = true;
  long bytes = 0;
  if (setting_number("MIBO_FAR_HEAP", &bytes)) heap.budget_bytes = bytes;
}

}  // namespace

// As on DOS, a request of 0 bytes gets no block.
void* far_alloc(uint32_t bytes) {
  read_budget();
  if (bytes == 0) return nullptr;
  if (heap.budget_bytes >= 0 && (long long)heap.used_bytes + bytes > heap.budget_bytes) return nullptr;
  void* raw = std::malloc(sizeof(BlockHeader) + size_t(bytes));
  if (!raw) return nullptr;
  BlockHeader* header = static_cast<BlockHeader*>(raw);
  header->bytes = bytes;
  heap.used_bytes += bytes;
  return header + 1;
}

void far_free(void* block) {
  if (!block) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  heap.used_bytes -= header->bytes;
  std::free(header);
}

void far_heap_set_budget(long bytes) {
  heap.budget_known = true;
  heap.budget_bytes = bytes < 0 ? -1 : bytes;
}

uint32_t far_heap_used() { return heap.used_bytes; }
