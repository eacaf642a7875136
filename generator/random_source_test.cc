#include "random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace generator {
namespace {

constexpr std::array<uint32_t, 8> kDrawsFromStateOne = {41,    18467, 6334,  26500,
                                                        19169, 15724, 11478, 29358};

TEST(RandomSource, UnseededStartsFromStateOne) {
  RandomSource random;
  EXPECT_EQ(random.state(), 1u);
  for (uint32_t expected : kDrawsFromStateOne) EXPECT_EQ(random.draw(), expected);
}

TEST(RandomSource, SeedOneGivesTheSameDraws) {
  RandomSource random;
  random.seed(12345);
  random.draw();
  random.seed(1);
  for (uint32_t expected : kDrawsFromStateOne) EXPECT_EQ(random.draw(), expected);
}

TEST(RandomSource, DrawAdvancesTheState) {
  RandomSource random;
  random.seed(1);
  EXPECT_EQ(random.draw(), 41u);
  EXPECT_EQ(random.state(), 2745024u);
}

// The two states below are reached from seeds chosen for them; they show that a draw takes
// bits 16..30 only: bit 31 never reaches the result and the wrap-around of the state is exact.
TEST(RandomSource, DrawTakesBitsSixteenToThirty) {
  // seed                   state after  draw
  struct Case {
    uint32_t seed;
    uint32_t state;
    uint32_t draw;
  };
  constexpr Case kCases[] = {
      {3887973612u, 0xFFFFFFFFu, 32767},  // every bit set: the largest draw
      {561051201u, 0x80000000u, 0},       // only bit 31 set: it is masked off
      {0u, 2531011u, 38},                 // the state 0 is a seed like any other
  };
  for (const Case& c : kCases) {
    RandomSource random;
    random.seed(c.seed);
    EXPECT_EQ(random.draw(), c.draw) << "seed " << c.seed;
    EXPECT_EQ(random.state(), c.state) << "seed " << c.seed;
  }
}

}  // namespace
}  // namespace generator
