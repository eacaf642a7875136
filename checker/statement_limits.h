#ifndef CHECKER_STATEMENT_LIMITS_H_
#define CHECKER_STATEMENT_LIMITS_H_

#include <cstdint>

#include "accounts.h"

namespace checker {

// The limits of a test that the task's statement promises, in one place: the judging core holds
// a test to them under the statement's rules (TestLimits::kStatement), the validator enforces
// them with the statement's layout, and the test maker writes within them.

/// The bank count N lies in 1..kStatementMaxBanks, which the account table holds.
inline constexpr std::int32_t kStatementMaxBanks = kMaxBank;

/// A test holds at most this many debts. It bounds the size of a test (some 4.6 MB at most) and
/// is large enough that a solution slower than linear in the debts falls behind.
inline constexpr std::int32_t kStatementMaxDebts = 200000;

/// An amount lies in 1..kStatementMaxAmount.
inline constexpr std::int32_t kStatementMaxAmount = 1000000000;

/// For every bank, the amounts it owes add up to at most kStatementMaxBankTotal, and so do the
/// amounts owed to it: below 2^31, so that a bank's sums and its net position, formed in 32-bit
/// signed arithmetic in whatever order the debts come, are exact.
inline constexpr std::int64_t kStatementMaxBankTotal = 2147483647;

}  // namespace checker

#endif  // CHECKER_STATEMENT_LIMITS_H_
