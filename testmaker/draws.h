#ifndef TESTMAKER_DRAWS_H_
#define TESTMAKER_DRAWS_H_

#include <cstdint>
#include <vector>

#include "random_source.h"

namespace testmaker {

// The test maker draws only from the kit's own random source, never from the standard
// library's distributions or shuffles, whose results differ between standard libraries: so one
// seed gives the same tests on every build.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) { random_.seed(seed); }

  /// A value in 0..bound-1, from two draws (30 random bits) taken modulo `bound`, which is at
  /// least 1 and at most 2^30.
  std::uint32_t below(std::uint32_t bound);

  /// A value in low..high; low <= high, and high - low below 2^30.
  std::int32_t between(std::int32_t low, std::int32_t high);

  /// The banks 1..bankCount in a random order (Fisher-Yates, by `below`).
  std::vector<std::int32_t> permutation(std::int32_t bankCount);

 private:
  generator::RandomSource random_;
};

}  // namespace testmaker

#endif  // TESTMAKER_DRAWS_H_
