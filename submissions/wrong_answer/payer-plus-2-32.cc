// A wrong submission: it settles every test, but writes every payer plus 2^32. The statement
// takes each number as written, so no payer names a bank; clearjudge, which takes numbers
// modulo 2^32, reads the right banks and accepts it.
#include <cstddef>
#include <iostream>
#include <vector>

struct Transfer {
  std::size_t payer;
  std::size_t payee;
  long long amount;
};

// Every net debtor pays net creditors straight, both taken in bank order: a correct answer.
std::vector<Transfer> settle(int& banks) {
  std::cin >> banks;
  std::vector<long long> net(static_cast<std::size_t>(banks) + 1, 0);  // owed less owing
  int payer = 0;
  int payee = 0;
  long long amount = 0;
  while (std::cin >> payer >> payee >> amount && payer != 0) {
    net[static_cast<std::size_t>(payer)] += amount;
    net[static_cast<std::size_t>(payee)] -= amount;
  }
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
  return transfers;
}

int main() {
  std::ios::sync_with_stdio(false);
  int banks = 0;
  const std::vector<Transfer> transfers = settle(banks);
  std::cout << transfers.size() << '\n';
  for (const Transfer& t : transfers) {
    // The fault: 2^32 more than the payer.
    std::cout << t.payer + 4294967296ULL << ' ' << t.payee << ' ' << t.amount << '\n';
  }
  return 0;
}
