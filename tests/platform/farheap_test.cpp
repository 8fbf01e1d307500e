// The far heap's budget: requests beyond what is left fail, freed blocks give
// their bytes back, and MIBO_FAR_HEAP sets the budget at the first use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/farheap.h"

namespace {

TEST(FarHeapTest, BudgetLimitsWhatIsTakenAtOnce) {
  far_heap_set_budget(1000);
  void* a = far_alloc(600);
  ASSERT_NE(a, nullptr);
  std::memset(a, 0x5A, 600);
  EXPECT_EQ(far_heap_used(), 600u);
  EXPECT_EQ(far_alloc(401), nullptr);
  void* b = far_alloc(400);
  EXPECT_NE(b, nullptr);
  far_free(a);
  EXPECT_EQ(far_heap_used(), 400u);
  void* c = far_alloc(600);
  EXPECT_NE(c, nullptr);
  far_free(b);
  far_free(c);
  EXPECT_EQ(far_heap_used(), 0u);
  EXPECT_EQ(far_alloc(0), nullptr);
  far_free(nullptr);
  far_heap_set_budget(-1);
  void* big = far_alloc(1u << 20);
  EXPECT_NE(big, nullptr);
  far_free(big);
}

TEST(FarHeapDeathTest, EnvironmentSetsTheBudgetAtFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no use yet
  EXPECT_EXIT(
      {
        setenv("MIBO_FAR_HEAP", "2048", 1);
        void* fits = far_alloc(2000);
        bool refused = far_alloc(100) == nullptr;
        far_free(fits);
        std::exit(fits && refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
