#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "random_source.h"

namespace generator {

/// Banks per row and per column of the grid.
inline constexpr int32_t kGridSide = 50;
/// The bank count written in the header.
inline constexpr int32_t kBankCount = 2500;
static_assert(kBankCount == kGridSide * kGridSide);

/// Every bank owes its right-hand neighbour and the bank below it, so there are two debts per bank.
inline constexpr int32_t kDebtCount = 2 * kBankCount;

/// The largest test that writeGridTest can produce: the header, every debt line as long as the
/// largest bank numbers and the largest amount make it, and the terminator.
inline constexpr std::size_t kMaxGridTestBytes =
    (sizeof("2500\r\n") - 1) +
    static_cast<std::size_t>(kDebtCount) * (sizeof("2500 2500 32768\r\n") - 1) +
    (sizeof("0 0 0\r\n") - 1);

/// Writes the grid test into `out` as a debt list with CR LF line ends: the header, the row
/// cycles row by row, the column cycles column by column and the terminator, each debt taking
/// its amount from one draw of `random`, in line order. Returns the number of bytes written;
/// it cannot fail.
std::size_t writeGridTest(RandomSource& random, std::span<char, kMaxGridTestBytes> out);

}  // namespace generator
