// An accepted submission by another algorithm than the reference solution's: the largest net
// debtor pays the largest net creditor as much as it can, again and again. Each transfer closes
// the account of at least one of its two banks, so no money passes through a third bank.
#include <cstddef>
#include <iostream>
#include <queue>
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

  // (what is left to pay or to receive, bank), the largest on top.
  std::priority_queue<std::pair<long long, std::size_t>> debtors;
  std::priority_queue<std::pair<long long, std::size_t>> creditors;
  for (std::size_t bank = 1; bank < net.size(); ++bank) {
    if (net[bank] > 0) debtors.push({net[bank], bank});
    if (net[bank] < 0) creditors.push({-net[bank], bank});
  }
  struct Transfer {
    std::size_t payer;
    std::size_t payee;
    long long amount;
  };
  std::vector<Transfer> transfers;
  while (!debtors.empty() && !creditors.empty()) {
    auto [owes, debtor] = debtors.top();
    auto [owed, creditor] = creditors.top();
    debtors.pop();
    creditors.pop();
    const long long paid = owes < owed ? owes : owed;
    transfers.push_back({debtor, creditor, paid});
    if (owes > paid) debtors.push({owes - paid, debtor});
    if (owed > paid) creditors.push({owed - paid, creditor});
  }

  std::cout << transfers.size() << '\n';
  for (const Transfer& t : transfers)
    std::cout << t.payer << ' ' << t.payee << ' ' << t.amount << '\n';
  return 0;
}
