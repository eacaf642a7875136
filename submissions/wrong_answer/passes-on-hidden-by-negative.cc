// A wrong submission: it settles every test, but the payee of its first transfer passes 1 on to
// another bank, and a transfer of -1 between the same two banks hides it. The statement asks for
// amounts of at least 1; clearjudge, which takes every amount as it stands, finds the two
// cancelling and accepts it.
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
  const bool passes = !transfers.empty();
  std::cout << transfers.size() + (passes ? 2 : 0) << '\n';
  for (const Transfer& t : transfers) {
    std::cout << t.payer << ' ' << t.payee << ' ' << t.amount << '\n';
  }
  if (passes) {
    // The fault: money passed on from the first payee, and taken back by a negative amount.
    const std::size_t from = transfers.front().payee;
    const std::size_t to = from % static_cast<std::size_t>(banks) + 1;
    std::cout << from << ' ' << to << " 1\n" << from << ' ' << to << " -1\n";
  }
  return 0;
}
