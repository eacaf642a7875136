// A wrong submission: it settles every test as it should, but it writes as its count the number
// of banks that take part, debtors and creditors, which is at least one more than the transfers
// that settle them: the answer ends before the transfers it promised. Right only where nothing
// is to be paid.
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

  // The fault: the count of the banks that take part, one more than the transfers that settle
  // them.
  std::cout << debtors.size() + creditors.size() << '\n';
  for (const auto& [banksOf, paid] : transfers) {
    std::cout << banksOf.first << ' ' << banksOf.second << ' ' << paid << '\n';
  }
  return 0;
}
