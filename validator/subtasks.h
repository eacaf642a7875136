#ifndef VALIDATOR_SUBTASKS_H_
#define VALIDATOR_SUBTASKS_H_

#include <cstdint>

#include "constraints.h"

namespace validator {

// The task's subtasks, as a scored contest judges it: each one a constraint that the statement
// states, within the limits of constraints.h, and its points given only when every test that
// meets the constraint is accepted. A test counts in every subtask whose constraint it meets;
// the validator decides which (validateTest's `subtask`), so no test is put in one by hand.

/// What a subtask's tests keep to beyond the full limits.
struct Subtask {
  std::int32_t maxBankCount;  // N lies in 1..maxBankCount
  std::int32_t maxDebtCount;  // at most this many debts
  bool oneWay;                // no bank is the payer of one debt and the payee of another
};

/// The subtasks, numbered from 1 (kSubtasks[0] is subtask 1), the easiest first; the last
/// one is the full limits. The statement and the judges' groups say the same (the assembly's
/// table of points and words beside them).
inline constexpr Subtask kSubtasks[] = {
    // A test small enough to work out by hand: any correct method.
    {10, 30, false},
    // Every bank only owes or is only owed: paying each debt as written settles everything.
    {kMaxBankCount, kMaxDebtCount, true},
    // Up to 1000 banks: netting, then a matching slower than linear in N.
    {1000, kMaxDebtCount, false},
    // The whole task.
    {kMaxBankCount, kMaxDebtCount, false},
};

/// The number of subtasks, and the number that stands for the full limits alone.
inline constexpr int kSubtaskCount = static_cast<int>(sizeof kSubtasks / sizeof kSubtasks[0]);
inline constexpr int kFullLimits = 0;

/// The constraint that a test is held to for `subtask`, 1..kSubtaskCount, or the full limits
/// alone for kFullLimits.
constexpr Subtask constraintOf(int subtask) {
  return subtask == kFullLimits ? Subtask{kMaxBankCount, kMaxDebtCount, false}
                                : kSubtasks[subtask - 1];
}

static_assert(kSubtasks[kSubtaskCount - 1].maxBankCount == kMaxBankCount &&
                  kSubtasks[kSubtaskCount - 1].maxDebtCount == kMaxDebtCount &&
                  !kSubtasks[kSubtaskCount - 1].oneWay,
              "the last subtask is the full limits");

}  // namespace validator

#endif  // VALIDATOR_SUBTASKS_H_
