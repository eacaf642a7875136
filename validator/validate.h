#ifndef VALIDATOR_VALIDATE_H_
#define VALIDATOR_VALIDATE_H_

#include <string>

#include "byte_source.h"
#include "subtasks.h"

namespace validator {

// The layout of a valid test, byte for byte, with the limits of constraints.h:
//
//   N LF                      the bank count, 1..kMaxBankCount
//   payer SP payee SP amount LF   each debt: payer and payee in 1..N and not the same bank,
//                             amount in 1..kMaxAmount; at most kMaxDebtCount of them
//   0 SP 0 SP 0 LF            the terminator, and nothing after it
//
// Numbers are plain decimal digits: no sign, no leading zero. No other byte may occur: no CR,
// no tab, no second blank, no empty line, no byte 26. Every bank's debts add up to at most
// kMaxBankTotal, and so do its claims. This is stricter than the checker's reading on
// purpose: it guards the tests, which must be exactly as the statement describes them.
//
// Checked for a subtask (subtasks.h), a test must also keep to that subtask's constraint: at
// most its bank count and its debts, and, where it says so, no bank that both owes and is owed.
// A rule of the full limits that the test breaks is reported as without a subtask.

/// What validating a test found.
struct Validation {
  enum class Status {
    kValid,
    kInvalid,     // the test breaks a rule; `reason` says which, and where
    kReadFailed,  // the source failed; `reason` holds the error
  };
  Status status = Status::kInvalid;
  std::string reason;  // one line of printable ASCII, no line end; empty when valid

  bool valid() const { return status == Status::kValid; }
};

/// Reads the test from `source` to its end (or to the first broken rule) and returns whether
/// it is valid; for an invalid test, the first rule broken, as "line 3, column 5: ...". With
/// `subtask` 1..kSubtaskCount the test must meet that subtask's constraint too, and a reason
/// for breaking it names the subtask; kFullLimits checks the full limits alone.
Validation validateTest(checker::ByteSource& source, int subtask = kFullLimits);

}  // namespace validator

#endif  // VALIDATOR_VALIDATE_H_
