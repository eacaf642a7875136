#ifndef VALIDATOR_CONSTRAINTS_H_
#define VALIDATOR_CONSTRAINTS_H_

#include <cstdint>

namespace validator {

// The limits that the task's statement promises, in one place: the validator enforces them
// and the test maker writes within them. Each test is a bank count N, D debts and the
// terminator, laid out one item a line.

/// The bank count N lies in 1..kMaxBankCount (the checker's account table holds this many).
inline constexpr std::int32_t kMaxBankCount = 30000;

/// The number of debts D lies in 0..kMaxDebtCount. It bounds the size of a test (some 4.6 MB
/// at most) and is large enough that a solution slower than linear in D falls behind.
inline constexpr std::int32_t kMaxDebtCount = 200000;

/// An amount lies in 1..kMaxAmount.
inline constexpr std::int32_t kMaxAmount = 1000000000;

/// For every bank, the amounts it owes add up to at most kMaxBankTotal, and so do the amounts
/// owed to it: below 2^31, so that a bank's sums and its net position, formed in 32-bit signed
/// arithmetic in whatever order the debts come, are exact.
inline constexpr std::int64_t kMaxBankTotal = 2147483647;

}  // namespace validator

#endif  // VALIDATOR_CONSTRAINTS_H_
