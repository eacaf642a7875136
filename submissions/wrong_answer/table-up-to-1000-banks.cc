// A partial solution: right for at most 1000 banks only, as a scored contest's subtasks reward.
// It keeps the debts in a table of N x N amounts, nets each bank's row and column, and settles
// by a slow matching: each net debtor pays the creditors in bank order. For more banks the table
// would not fit, so it gives up and answers that nothing is to be paid, "0": a well-formed
// answer, wrong wherever money must move, never a crash.
#include <cstddef>
#include <iostream>
#include <vector>

constexpr int kMaxTableBanks = 1000;

int main() {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  int banks = 0;
  std::cin >> banks;
  if (banks > kMaxTableBanks) {
    std::cout << "0\n";
    return 0;
  }
  const auto n = static_cast<std::size_t>(banks) + 1;
  std::vector<long long> owes(n * n, 0);  // owes[payer * n + payee]: the debts between them
  int payer = 0;
  int payee = 0;
  long long amount = 0;
  while (std::cin >> payer >> payee >> amount && payer != 0) {
    owes[static_cast<std::size_t>(payer) * n + static_cast<std::size_t>(payee)] += amount;
  }
  std::vector<long long> net(n, 0);  // what each bank owes less what it is owed
  for (std::size_t from = 1; from < n; ++from) {
    for (std::size_t to = 1; to < n; ++to) {
      net[from] += owes[from * n + to];
      net[to] -= owes[from * n + to];
    }
  }

  struct Transfer {
    std::size_t payer;
    std::size_t payee;
    long long amount;
  };
  std::vector<Transfer> transfers;
  for (std::size_t debtor = 1; debtor < n; ++debtor) {
    for (std::size_t creditor = 1; creditor < n && net[debtor] > 0; ++creditor) {
      if (net[creditor] >= 0) continue;
      const long long paid = net[debtor] < -net[creditor] ? net[debtor] : -net[creditor];
      transfers.push_back({debtor, creditor, paid});
      net[debtor] -= paid;
      net[creditor] += paid;
    }
  }

  std::cout << transfers.size() << '\n';
  for (const Transfer& t : transfers)
    std::cout << t.payer << ' ' << t.payee << ' ' << t.amount << '\n';
  return 0;
}
