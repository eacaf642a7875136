#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "grid_writer.h"
#include "random_source.h"

namespace generator {

/// The whole grid test for `seed`, as the writer makes it: for tests that compare files.
inline std::string gridTestFor(uint32_t seed) {
  RandomSource random;
  random.seed(seed);
  std::vector<char> buffer(kMaxGridTestBytes);
  const std::size_t size =
      writeGridTest(random, std::span<char, kMaxGridTestBytes>(buffer.data(), buffer.size()));
  return std::string(buffer.data(), size);
}

}  // namespace generator
