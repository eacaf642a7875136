#include "settle.h"

#include <algorithm>
#include <cstddef>

namespace solution {

namespace {

struct Position {
  std::int32_t bank;
  std::uint32_t rest;  // what is still to be paid, or to be received
};

}  // namespace

std::vector<checker::Triple> settle(const checker::AccountTable& accounts, std::int32_t bankCount) {
  std::vector<Position> debtors;
  std::vector<Position> creditors;
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) {
    const checker::Account& account = accounts[static_cast<std::size_t>(bank)];
    if (account.debit != 0) debtors.push_back({bank, account.debit});
    if (account.credit != 0) creditors.push_back({bank, account.credit});
  }
  std::vector<checker::Triple> transfers;
  if (debtors.empty() && creditors.empty()) return transfers;
  // One side can be empty only where the positions wrap: the other side's last bank then
  // stands on it too, with nothing of its own, and pays or receives the rest by a transfer to
  // itself.
  if (creditors.empty()) creditors.push_back({debtors.back().bank, 0});
  if (debtors.empty()) debtors.push_back({creditors.back().bank, 0});

  const auto pay = [&transfers](Position& from, Position& to, std::uint32_t amount) {
    transfers.push_back({from.bank, to.bank, static_cast<std::int32_t>(amount)});
    from.rest -= amount;
    to.rest -= amount;
  };
  // The last debtor and the last creditor take whatever the others leave, so that each of the
  // others is paid in full even where the positions wrap and the two sides' sums agree only
  // modulo 2^32; the last two then owe each other the same rest, which the final transfer pays.
  Position& lastDebtor = debtors.back();
  Position& lastCreditor = creditors.back();
  std::size_t d = 0;
  std::size_t c = 0;
  while (d + 1 < debtors.size() || c + 1 < creditors.size()) {
    Position& debtor = debtors[d];
    Position& creditor = creditors[c];
    if (&debtor == &lastDebtor) {
      pay(debtor, creditor, creditor.rest);
      ++c;
    } else if (&creditor == &lastCreditor) {
      pay(debtor, creditor, debtor.rest);
      ++d;
    } else {
      pay(debtor, creditor, std::min(debtor.rest, creditor.rest));
      if (debtor.rest == 0) ++d;
      if (creditor.rest == 0) ++c;
    }
  }
  if (lastDebtor.rest != 0) pay(lastDebtor, lastCreditor, lastDebtor.rest);
  return transfers;
}

}  // namespace solution
