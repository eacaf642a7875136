#include "random_source.h"

namespace generator {

namespace {

// The multiplier is one more than a multiple of 4 and the increment is odd, so the state runs
// through all 2^32 values before it repeats.
constexpr uint32_t kMultiplier = 214013;
constexpr uint32_t kIncrement = 2531011;

}  // namespace

uint32_t RandomSource::draw() {
  state_ = state_ * kMultiplier + kIncrement;  // unsigned, so it wraps modulo 2^32
  return (state_ >> 16) & 0x7FFFu;
}

}  // namespace generator
