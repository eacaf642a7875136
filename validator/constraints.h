#ifndef VALIDATOR_CONSTRAINTS_H_
#define VALIDATOR_CONSTRAINTS_H_

#include <cstdint>

#include "statement_limits.h"

namespace validator {

// The limits that the task's statement promises (checker/statement_limits.h says each): the
// validator enforces them and the test maker writes within them. Each test is a bank count N,
// D debts and the terminator, laid out one item a line.

/// The bank count N lies in 1..kMaxBankCount (the checker's account table holds this many).
inline constexpr std::int32_t kMaxBankCount = checker::kStatementMaxBanks;

/// The number of debts D lies in 0..kMaxDebtCount.
inline constexpr std::int32_t kMaxDebtCount = checker::kStatementMaxDebts;

/// An amount lies in 1..kMaxAmount.
inline constexpr std::int32_t kMaxAmount = checker::kStatementMaxAmount;

/// For every bank, the amounts it owes add up to at most kMaxBankTotal, and so do the amounts
/// owed to it.
inline constexpr std::int64_t kMaxBankTotal = checker::kStatementMaxBankTotal;

}  // namespace validator

#endif  // VALIDATOR_CONSTRAINTS_H_
