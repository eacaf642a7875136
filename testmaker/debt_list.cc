/*
 * Keeps running totals per bank beside the list of debts, so that a generator can ask room()
 * before each add() without summing the debts again.
 */
#include "debt_list.h"

#include <algorithm>
#include <cstddef>

#include "constraints.h"
#include "solve.h"

namespace testmaker {

// The totals have one slot more than there are banks, so that bank numbers, which start at 1,
// index them directly.
DebtList::DebtList(std::int32_t bankCount)
    : bankCount_(bankCount),
      owes_(static_cast<std::size_t>(bankCount) + 1, 0),
      owed_(static_cast<std::size_t>(bankCount) + 1, 0) {}

// The result is zero or negative once a total has reached or passed its limit, so callers must
// test it before drawing an amount.
std::int32_t DebtList::room(std::int32_t payer, std::int32_t payee) const {
  const std::int64_t left =
      std::min(validator::kMaxBankTotal - owes_[static_cast<std::size_t>(payer)],
               validator::kMaxBankTotal - owed_[static_cast<std::size_t>(payee)]);
  return static_cast<std::int32_t>(std::min<std::int64_t>(validator::kMaxAmount, left));
}

void DebtList::add(std::int32_t payer, std::int32_t payee, std::int32_t amount) {
  debts_.push_back({payer, payee, amount});
  owes_[static_cast<std::size_t>(payer)] += amount;
  owed_[static_cast<std::size_t>(payee)] += amount;
}

std::string DebtList::text() const {
  std::string out;
  solution::appendLines(out, bankCount_, debts_);
  out += "0 0 0\n";
  return out;
}

}  // namespace testmaker
