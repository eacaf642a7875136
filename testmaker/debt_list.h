#ifndef TESTMAKER_DEBT_LIST_H_
#define TESTMAKER_DEBT_LIST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "triple.h"

namespace testmaker {

/// A test being made: the bank count and the debts so far, with each bank's totals, so that a
/// shape can keep every bank's debts and claims within the limits of constraints.h.
class DebtList {
 public:
  /// A test of `bankCount` banks (1..kMaxBankCount) and no debts yet.
  explicit DebtList(std::int32_t bankCount);

  std::int32_t bankCount() const { return bankCount_; }
  std::size_t debtCount() const { return debts_.size(); }

  /// The largest amount that `payer` may still owe `payee`: the least of kMaxAmount and what
  /// is left of the payer's total debts and of the payee's total claims.
  std::int32_t room(std::int32_t payer, std::int32_t payee) const;

  /// Appends the debt as it stands; the shapes keep within room() themselves.
  void add(std::int32_t payer, std::int32_t payee, std::int32_t amount);

  /// The test as the statement lays it out: N, one debt a line, "0 0 0", LF line ends.
  std::string text() const;

 private:
  std::int32_t bankCount_;
  std::vector<checker::Triple> debts_;
  std::vector<std::int64_t> owes_;  // per bank, what it owes in all
  std::vector<std::int64_t> owed_;  // per bank, what it is owed in all
};

}  // namespace testmaker

#endif  // TESTMAKER_DEBT_LIST_H_
