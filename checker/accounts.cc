#include "accounts.h"

namespace checker {

namespace {

// The fields as the signed values they stand for.
std::int32_t asSigned(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::int64_t asSigned(std::int64_t v) { return v; }

template <class Table>
void clearTable(Table& accounts, std::int32_t bankCount) {
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) accounts[static_cast<unsigned>(bank)] = {};
}

template <class Table>
void netTable(Table& accounts, std::int32_t bankCount) {
  // Without branches, so that the loop is one run of vector instructions: the larger field
  // keeps the difference, the other becomes 0, and both become 0 when they are equal.
  for (std::int32_t bank = 1; bank <= bankCount; ++bank) {
    auto& a = accounts[static_cast<unsigned>(bank)];
    const auto debit = a.debit;
    const auto credit = a.credit;
    a.debit = asSigned(debit) > asSigned(credit) ? debit - credit : 0;
    a.credit = asSigned(credit) > asSigned(debit) ? credit - debit : 0;
  }
}

template <class Table>
std::int32_t firstUnclean(const Table& accounts, std::int32_t bankCount) {
  // Eight accounts at a time are looked at together, and only a group that is not clean one by
  // one.
  constexpr std::int32_t kGroup = 8;
  std::int32_t bank = 1;
  for (; bank + (kGroup - 1) <= bankCount; bank += kGroup) {
    decltype(accounts[0].debit) any = 0;
    for (std::int32_t i = 0; i < kGroup; ++i) {
      const auto& a = accounts[static_cast<unsigned>(bank + i)];
      any |= a.debit | a.credit;
    }
    if (any != 0) break;
  }
  for (; bank <= bankCount; ++bank) {
    const auto& a = accounts[static_cast<unsigned>(bank)];
    if (a.debit != 0 || a.credit != 0) return bank;
  }
  return 0;
}

}  // namespace

void clearAccounts(AccountTable& accounts, std::int32_t bankCount) {
  clearTable(accounts, bankCount);
}
void clearAccounts(ExactAccountTable& accounts, std::int32_t bankCount) {
  clearTable(accounts, bankCount);
}

void netAccounts(AccountTable& accounts, std::int32_t bankCount) { netTable(accounts, bankCount); }
void netAccounts(ExactAccountTable& accounts, std::int32_t bankCount) {
  netTable(accounts, bankCount);
}

std::int32_t firstUncleanBank(const AccountTable& accounts, std::int32_t bankCount) {
  return firstUnclean(accounts, bankCount);
}
std::int32_t firstUncleanBank(const ExactAccountTable& accounts, std::int32_t bankCount) {
  return firstUnclean(accounts, bankCount);
}

}  // namespace checker
