// A wrong submission: it settles every test as it should, but it keeps the banks in slots 1..N
// and writes each slot's number as if the slots were counted from 0, so every bank is named one
// too high: bank N as N + 1, which is no bank, and every other bank as its neighbour.
#include <cstddef>
#include <iostream>
#include <utility>
#include <vector>

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int banks = 0;
  std::cin >> banks;
  std::vector<long long> net(static_cast<std::size_t>(banks) + 1, 0);  // owed less owing
  int payer = 0;
  int payee = 0;
  long long amount = 0;
  while (std::cin >> payer >> payee >> amount && payer != 0) {
    net[static_cast<std::size_t>(payer)] += amount;
    net[static_cast<std::size_t>(payee)] -= amount;
  }

  std::vector<std::pair<std::size_t, long long>> debtors;
  std::vector<std::pair<std::size_t, long long>> creditors;
  for (std::size_t slot = 1; slot < net.size(); ++slot) {
    if (net[slot] > 0) debtors.emplace_back(slot, net[slot]);
    if (net[slot] < 0) creditors.emplace_back(slot, -net[slot]);
  }
  std::vector<std::pair<std::pair<std::size_t, std::size_t>, long long>> transfers;
  std::size_t next = 0;
  for (auto& [debtor, rest] : debtors) {
    while (rest > 0) {
      auto& [creditor, owed] = creditors[next];
      const long long paid = rest < owed ? rest : owed;
      transfers.push_back({{debtor, creditor}, paid});
      rest -= paid;
      owed -= paid;
      if (owed == 0) ++next;
    }
  }

  std::cout << transfers.size() << '\n';
  for (const auto& [banksOf, paid] : transfers) {
    // The fault: slot s is bank s already, not bank s + 1.
    std::cout << banksOf.first + 1 << ' ' << banksOf.second + 1 << ' ' << paid << '\n';
  }
  return 0;
}
