// A wrong submission: it pays every debt as it stands, one transfer a debt. That settles a test
// in which no bank both owes and is owed, but where a bank passes money on (it owes and is owed)
// or two banks owe each other, that bank pays and receives money that nets out, and its account
// is left unsettled.
#include <iostream>
#include <vector>

struct Debt {
  int payer;
  int payee;
  long long amount;
};

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int banks = 0;
  std::cin >> banks;
  std::vector<Debt> debts;
  Debt debt{};
  while (std::cin >> debt.payer >> debt.payee >> debt.amount && debt.payer != 0) {
    debts.push_back(debt);
  }
  std::cout << debts.size() << '\n';
  for (const Debt& d : debts) std::cout << d.payer << ' ' << d.payee << ' ' << d.amount << '\n';
  return 0;
}
