#include "debt_list.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "constraints.h"

namespace testmaker {

namespace {

void appendNumber(std::string& out, std::int32_t value) {
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

DebtList::DebtList(std::int32_t bankCount)
    : bankCount_(bankCount),
      owes_(static_cast<std::size_t>(bankCount) + 1, 0),
      owed_(static_cast<std::size_t>(bankCount) + 1, 0) {}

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
  out.reserve(8 + debts_.size() * sizeof("30000 30000 1000000000\n") + sizeof("0 0 0\n"));
  appendNumber(out, bankCount_);
  out += '\n';
  for (const checker::Triple& debt : debts_) {
    appendNumber(out, debt.payer);
    out += ' ';
    appendNumber(out, debt.payee);
    out += ' ';
    appendNumber(out, debt.amount);
    out += '\n';
  }
  out += "0 0 0\n";
  return out;
}

}  // namespace testmaker
