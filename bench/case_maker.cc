// bench_cases: writes the benchmark's cases into a folder, the same bytes for the same seed.
//
//   bench_cases DIR [SEED]
//
// Each case is a subfolder holding a test "bank.inp" and an accepted answer "bank.out", both with
// CR LF line ends:
//   grid/  the grid test (2500 banks, every row and every column a cycle of 50 debts), settled
//          by a few thousand transfers: a small answer, where starting the program is the cost;
//   1m/    30000 banks with 1,000,000 random debts (amounts 1..10^6), settled by 1,000,000
//          transfers;
//   1m-signed/  the same test and answer, with a '+' written before every amount of the answer;
//   10m/   the same test, settled by 10,000,000 transfers (about 190 MB together);
//   200k-10m/  30000 banks with 200,000 random debts, within the task statement's limits (so
//          that the output validator and the visualizer take it), settled by 10,000,000
//          transfers: an answer of some 170 MB to a test of the statement's largest size.
// An answer settles its test directly: every net debtor pays net creditors, each payment cut
// into pieces of random size, and the pieces of all payments interleaved, so that consecutive
// transfers touch accounts all over the table.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kBankCount = 30000;
constexpr std::int32_t kDebtCount = 1'000'000;
constexpr std::int32_t kStatementDebtCount = 200'000;  // the most debts the statement allows
constexpr std::int32_t kMaxDebtAmount = 1'000'000;
constexpr std::int32_t kGridSide = 50;
constexpr std::int32_t kGridBanks = kGridSide * kGridSide;
constexpr std::int32_t kGridTransfers = 4000;

[[noreturn]] void die(const char* what, const std::string& path) {
  std::fprintf(stderr, "bench_cases: %s: %s: %s\n", path.c_str(), what, std::strerror(errno));
  std::exit(1);
}

// splitmix64: small, fast, and the same sequence everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  /// A value in lo..hi, both included.
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }

 private:
  std::uint64_t state_;
};

// A file of lines of decimal numbers, written through a large buffer.
class LineWriter {
 public:
  explicit LineWriter(const std::string& path)
      : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) die("cannot create", path);
  }
  ~LineWriter() {
    flush();
    if (std::fclose(file_) != 0) die("cannot write", path_);
  }

  void line(std::initializer_list<std::int64_t> numbers) {
    if (buffer_.size() - used_ < 64) flush();
    bool first = true;
    for (std::int64_t n : numbers) {
      if (!first) buffer_[used_++] = ' ';
      first = false;
      used_ = static_cast<std::size_t>(
          std::to_chars(buffer_.data() + used_, buffer_.data() + buffer_.size(), n).ptr -
          buffer_.data());
    }
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
  }

 private:
  void flush() {
    if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_)
      die("cannot write", path_);
    used_ = 0;
  }

  std::string path_;
  std::FILE* file_;
  std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 20);
  std::size_t used_ = 0;
};

struct Debt {
  std::int32_t payer;
  std::int32_t payee;
  std::int32_t amount;
};

void writeTest(const std::string& path, std::int32_t bankCount, const std::vector<Debt>& debts) {
  LineWriter out(path);
  out.line({bankCount});
  for (const Debt& d : debts) out.line({d.payer, d.payee, d.amount});
  out.line({0, 0, 0});
}

// One direct payment of the settlement, still to be cut into `piecesLeft` transfers.
struct Payment {
  std::int32_t payer;
  std::int32_t payee;
  std::int64_t amountLeft;
  std::int64_t piecesLeft;
};

// Writes an answer of exactly `transferCount` transfers that settles `debts` directly.
void writeAnswer(const std::string& path, std::int32_t bankCount, const std::vector<Debt>& debts,
                 std::int64_t transferCount, Random& random) {
  std::vector<std::int64_t> net(static_cast<std::size_t>(bankCount) + 1, 0);  // owed minus due
  for (const Debt& d : debts) {
    net[static_cast<std::size_t>(d.payer)] += d.amount;
    net[static_cast<std::size_t>(d.payee)] -= d.amount;
  }

  // Net debtors pay net creditors in bank order, each payment as large as both allow.
  std::vector<Payment> payments;
  std::int64_t total = 0;
  for (std::int32_t debtor = 1, creditor = 1;;) {
    while (debtor <= bankCount && net[static_cast<std::size_t>(debtor)] <= 0) ++debtor;
    while (creditor <= bankCount && net[static_cast<std::size_t>(creditor)] >= 0) ++creditor;
    if (debtor > bankCount || creditor > bankCount) break;
    std::int64_t& owes = net[static_cast<std::size_t>(debtor)];
    std::int64_t& owed = net[static_cast<std::size_t>(creditor)];
    const std::int64_t amount = std::min(owes, -owed);
    owes -= amount;
    owed += amount;
    payments.push_back({debtor, creditor, amount, 1});
    total += amount;
  }

  if (payments.empty() || total < transferCount) {
    std::fprintf(stderr, "bench_cases: %s: too little to pay for %lld transfers\n", path.c_str(),
                 static_cast<long long>(transferCount));
    std::exit(1);
  }

  // Cut every payment into pieces in proportion to its amount, so that the pieces add up to
  // exactly `transferCount`; none is smaller than 1.
  std::int64_t pieces = 0;
  for (Payment& p : payments) {
    p.piecesLeft = std::clamp<std::int64_t>(p.amountLeft * transferCount / total, 1, p.amountLeft);
    pieces += p.piecesLeft;
  }
  for (std::size_t i = 0; pieces != transferCount; i = (i + 1) % payments.size()) {
    Payment& p = payments[i];
    if (pieces < transferCount && p.piecesLeft < p.amountLeft) ++p.piecesLeft, ++pieces;
    if (pieces > transferCount && p.piecesLeft > 1) --p.piecesLeft, --pieces;
  }

  // One piece of every unfinished payment in turn, each of a random size around the average.
  LineWriter out(path);
  out.line({transferCount});
  for (std::size_t open = payments.size(); open > 0;) {
    open = 0;
    for (Payment& p : payments) {
      if (p.piecesLeft == 0) continue;
      std::int64_t piece = p.amountLeft;
      if (p.piecesLeft > 1) {
        const std::int64_t average = p.amountLeft / p.piecesLeft;
        piece = std::clamp<std::int64_t>(random.between(average / 2, average + average / 2), 1,
                                         p.amountLeft - (p.piecesLeft - 1));
      }
      out.line({p.payer, p.payee, piece});
      p.amountLeft -= piece;
      if (--p.piecesLeft > 0) ++open;
    }
  }
}

std::vector<Debt> randomDebts(Random& random, std::int32_t count) {
  std::vector<Debt> debts;
  debts.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const auto payer = static_cast<std::int32_t>(random.between(1, kBankCount));
    auto payee = static_cast<std::int32_t>(random.between(1, kBankCount - 1));
    if (payee >= payer) ++payee;  // nobody owes itself
    debts.push_back({payer, payee, static_cast<std::int32_t>(random.between(1, kMaxDebtAmount))});
  }
  return debts;
}

// The grid test: each bank owes its right-hand neighbour and the bank below it, the last of a
// row or a column owing the first; rows first, then columns. Its amounts follow the grid
// generator's formula for the seed 1.
std::vector<Debt> gridDebts() {
  std::uint32_t state = 1;
  auto amount = [&state] {
    state = state * 214013u + 2531011u;
    return static_cast<std::int32_t>((state >> 16) & 0x7fffu) % 100000 + 1;
  };
  std::vector<Debt> debts;
  for (std::int32_t i = 1; i <= kGridSide; ++i) {
    const std::int32_t base = (i - 1) * kGridSide;
    for (std::int32_t j = 1; j < kGridSide; ++j)
      debts.push_back({base + j, base + j + 1, amount()});
    debts.push_back({i * kGridSide, base + 1, amount()});
  }
  for (std::int32_t j = 1; j <= kGridSide; ++j) {
    for (std::int32_t i = 1; i < kGridSide; ++i) {
      debts.push_back({j + (i - 1) * kGridSide, j + i * kGridSide, amount()});
    }
    debts.push_back({j + (kGridSide - 1) * kGridSide, j, amount()});
  }
  return debts;
}

// Copies the answer at `from` to `to` with a '+' before the last number of every line but the
// first (the count): before every amount.
void writeSigned(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) die("cannot open", from);
  std::FILE* out = std::fopen(to.c_str(), "wb");
  if (out == nullptr) die("cannot create", to);
  char line[256];
  bool first = true;
  while (std::fgets(line, sizeof line, in) != nullptr) {
    char* amount = std::strrchr(line, ' ');
    if (!first && amount != nullptr) {
      std::fwrite(line, 1, static_cast<std::size_t>(amount + 1 - line), out);
      std::fputc('+', out);
      std::fputs(amount + 1, out);
    } else {
      std::fputs(line, out);
    }
    first = false;
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed || std::fclose(out) != 0) die("cannot write", to);
}

std::string makeFolder(const std::string& dir, const char* name) {
  std::string path = dir + "/" + name;
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) die("cannot create", path);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bench_cases DIR [SEED]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::uint64_t seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) die("cannot create", dir);
  Random random(seed);

  const std::string grid = makeFolder(dir, "grid");
  const std::vector<Debt> gridTest = gridDebts();
  writeTest(grid + "/bank.inp", kGridBanks, gridTest);
  writeAnswer(grid + "/bank.out", kGridBanks, gridTest, kGridTransfers, random);

  const std::vector<Debt> debts = randomDebts(random, kDebtCount);
  for (const auto& [name, transfers] : {std::pair{"1m", 1'000'000}, std::pair{"10m", 10'000'000}}) {
    const std::string folder = makeFolder(dir, name);
    writeTest(folder + "/bank.inp", kBankCount, debts);
    writeAnswer(folder + "/bank.out", kBankCount, debts, transfers, random);
  }
  const std::string signedFolder = makeFolder(dir, "1m-signed");
  writeTest(signedFolder + "/bank.inp", kBankCount, debts);
  writeSigned(dir + "/1m/bank.out", signedFolder + "/bank.out");

  // Drawn after the other cases, which so keep their bytes.
  const std::vector<Debt> statementDebts = randomDebts(random, kStatementDebtCount);
  const std::string statementFolder = makeFolder(dir, "200k-10m");
  writeTest(statementFolder + "/bank.inp", kBankCount, statementDebts);
  writeAnswer(statementFolder + "/bank.out", kBankCount, statementDebts, 10'000'000, random);
  return 0;
}
