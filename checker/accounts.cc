#include "accounts.h"

namespace checker {

namespace {
std::int32_t asSigned(std::uint32_t v) { return static_cast<std::int32_t>(v); }
}  // namespace

void clearAccounts(AccountTable& accounts, std::int32_t bankCount) {
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) accounts[static_cast<unsigned>(bank)] = {};
}

void netAccounts(AccountTable& accounts, std::int32_t bankCount) {
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) {
    Account& a = accounts[static_cast<unsigned>(bank)];
    if (asSigned(a.debit) > asSigned(a.credit)) {
      a.debit -= a.credit;
      a.credit = 0;
    } else if (asSigned(a.debit) < asSigned(a.credit)) {
      a.credit -= a.debit;
      a.debit = 0;
    } else {
      a = {};
    }
  }
}

std::int32_t firstUncleanBank(const AccountTable& accounts, std::int32_t bankCount) {
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) {
    const Account& a = accounts[static_cast<unsigned>(bank)];
    if (a.debit != 0 || a.credit != 0) return bank;
  }
  return 0;
}

}  // namespace checker
