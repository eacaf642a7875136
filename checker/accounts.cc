#include "accounts.h"

namespace checker {

namespace {
std::int32_t asSigned(std::uint32_t v) { return static_cast<std::int32_t>(v); }
}  // namespace

void clearAccounts(AccountTable& accounts, std::int32_t bankCount) {
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) accounts[static_cast<unsigned>(bank)] = {};
}

void netAccounts(AccountTable& accounts, std::int32_t bankCount) {
  // Without branches, so that the loop is one run of vector instructions: the larger field
  // keeps the difference, the other becomes 0, and both become 0 when they are equal.
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) {
    Account& a = accounts[static_cast<unsigned>(bank)];
    const std::uint32_t debit = a.debit;
    const std::uint32_t credit = a.credit;
    a.debit = asSigned(debit) > asSigned(credit) ? debit - credit : 0;
    a.credit = asSigned(credit) > asSigned(debit) ? credit - debit : 0;
  }
}

std::int32_t firstUncleanBank(const AccountTable& accounts, std::int32_t bankCount) {
  // Eight accounts at a time are looked at together, and only a group that is not clean one by
  // one.
  constexpr std::int32_t kGroup = 8;
  std::int32_t bank = 1;
  for (; bank + (kGroup - 1) <= bankCount; bank += kGroup) {
    std::uint32_t any = 0;
    for (std::int32_t i = 0; i < kGroup; ++i) {
      const Account& a = accounts[static_cast<unsigned>(bank + i)];
      any |= a.debit | a.credit;
    }
    if (any != 0) break;
  }
  for (; bank <= bankCount; ++bank) {
    const Account& a = accounts[static_cast<unsigned>(bank)];
    if (a.debit != 0 || a.credit != 0) return bank;
  }
  return 0;
}

}  // namespace checker
