/*
 * Turns the raw draws of one seeded source into bounded numbers and shuffled bank lists; each call
 * advances that source, so the order of calls is part of the result.
 */
#include "draws.h"

#include <cstddef>
#include <utility>

namespace testmaker {

std::uint32_t Draws::below(std::uint32_t bound) {
  // Drawn in a statement of its own because C++ leaves the evaluation order of the operands of |
  // open, and swapped halves would give other numbers.
  const std::uint32_t high = random_.draw();
  const std::uint32_t bits = (high << 15) | random_.draw();
  return bits % bound;
}

std::int32_t Draws::between(std::int32_t low, std::int32_t high) {
  // For 5..7 the span is 3, and below(3) adds 0, 1 or 2 to 5.
  const auto span = static_cast<std::uint32_t>(high - low) + 1;
  return low + static_cast<std::int32_t>(below(span));
}

std::vector<std::int32_t> Draws::permutation(std::int32_t bankCount) {
  std::vector<std::int32_t> banks(static_cast<std::size_t>(bankCount));
  for (std::size_t i = 0; i < banks.size(); ++i) banks[i] = static_cast<std::int32_t>(i) + 1;
  for (std::size_t i = banks.size(); i > 1; --i) {
    std::swap(banks[i - 1], banks[below(static_cast<std::uint32_t>(i))]);
  }
  return banks;
}

}  // namespace testmaker
