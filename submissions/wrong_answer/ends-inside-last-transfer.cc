// A wrong submission: it settles every test as it should, but it writes its transfers as one
// row of numbers and stops one number short: the answer ends in the middle of its last transfer,
// after the payee. Right only where nothing is to be paid.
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

  // The transfers as one row of numbers, three to a line.
  std::vector<long long> numbers;
  for (const auto& [banksOf, paid] : transfers) {
    numbers.push_back(static_cast<long long>(banksOf.first));
    numbers.push_back(static_cast<long long>(banksOf.second));
    numbers.push_back(paid);
  }
  std::cout << transfers.size() << '\n';
  // The fault: the loop stops one number short, so the answer ends after the last payee.
  for (std::size_t k = 0; k + 1 < numbers.size(); ++k) {
    std::cout << numbers[k] << (k % 3 == 2 ? '\n' : ' ');
  }
  return 0;
}
