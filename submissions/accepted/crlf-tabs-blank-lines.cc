// An accepted submission that writes its answer in an unusual but valid layout: CR LF line ends,
// tabs between the numbers and blank lines between the transfers. Any white space may separate
// the numbers of an answer.
#include <cstddef>
#include <iostream>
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

  // Net debtors pay net creditors straight, both taken in bank order.
  struct Transfer {
    std::size_t payer;
    std::size_t payee;
    long long amount;
  };
  std::vector<Transfer> transfers;
  std::size_t creditor = 1;
  for (std::size_t debtor = 1; debtor < net.size(); ++debtor) {
    while (net[debtor] > 0) {
      while (net[creditor] >= 0) ++creditor;
      const long long paid = net[debtor] < -net[creditor] ? net[debtor] : -net[creditor];
      transfers.push_back({debtor, creditor, paid});
      net[debtor] -= paid;
      net[creditor] += paid;
    }
  }

  std::cout << "\t" << transfers.size() << "\r\n\r\n";
  for (const Transfer& t : transfers) {
    std::cout << t.payer << "\t" << t.payee << " \t" << t.amount << "\r\n\r\n";
  }
  return 0;
}
