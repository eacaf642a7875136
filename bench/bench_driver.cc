// kit_bench: times clearjudge against a plain fscanf checker, a read(2) floor and an empty
// program, and the output validator clearjudge-kattis beside clearview, on the cases that
// bench_cases wrote and the largest test of the task's set, and prints one table per case and a
// summary.
//
//   kit_bench CASES CLEARJUDGE FSCANF_CHECKER READ_FLOOR EMPTY KATTIS CLEARVIEW [--rounds N]
//             [--callgrind] [--compare OTHER_CLEARJUDGE]
//
// clearjudge-kattis runs as a judge runs an output validator (bank.inp bank.out feedback/, the
// answer on standard input) and must accept with exit status 42; clearview runs on the same files
// as the output visualizer it is in the 2025-09 package, and must write a picture whose title
// says that the answer is accepted. Both judge by the statement's rules, and so run only on the
// cases within its limits (grid, largest-test and 200k-10m): the others hold more debts than it
// allows.
//
// With --compare, another build of clearjudge (an earlier commit's, say) takes its turns with
// the others and must accept every answer too; the summary then shows how many times as long
// it takes as this one, and, with --callgrind, its instructions per byte.
//
// Every program runs in the case's folder, as a judge runs a checker. After one warm-up run of
// each (which also brings the files into the page cache), the programs take turns, one run each
// per round in an order drawn for the round, so that a change in the machine's load, and what
// ran just before, fall on all of them alike. The table shows
// per program the median wall time, the input read per second at that time, and the peak
// resident memory of the run (from wait4); the ratios are those of the medians of this one run.
// clearjudge and the fscanf checker must both accept every answer on every run, or the benchmark
// fails. With --callgrind the instructions that clearjudge (and, on the smaller cases, the fscanf
// checker) executes per input byte are counted under valgrind, a figure that does not depend on
// the machine or its load.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a run of a program must leave for the benchmark to go on.
enum class Leaves {
  kNothing,        // the floor and the empty program
  kVerdictFile,    // "Cleaning OK!" in bank.err, exit status 0 (clearjudge, the fscanf checker)
  kAcceptance,     // exit status 42, the output validator's acceptance
  kAcceptedImage,  // exit status 0 and feedback/judgeimage.svg titled "Accepted (...)"
};

struct Program {
  const char* name;
  std::string path;
  Leaves leaves;
  bool always;  // run on every case; the empty program only where starting a process counts

  // Run as a judge runs an output validator or visualizer: the case's files as arguments, the
  // answer on standard input and the feedback into feedback/.
  bool asValidator() const {
    return leaves == Leaves::kAcceptance || leaves == Leaves::kAcceptedImage;
  }
};

struct Run {
  double seconds;
  long peakKiB;
};

// What one case shows, for the table at the end.
struct Summary {
  const char* name;
  double bytes;
  double baselineOverClearjudge;
  double overFloor;
  double overEmpty;  // 0 where the empty program was not run
  double megabytesPerSecond;
  double peakMiB;
  double kattisOverClearjudge;
  double viewOverKattis;
  double kattisPeakMiB;
  double viewPeakMiB;
  double otherOverClearjudge = 0;          // with --compare
  double instructionsPerByte = 0;          // with --callgrind
  double baselineInstructionsPerByte = 0;  // with --callgrind, on the smaller cases
  double otherInstructionsPerByte = 0;     // with --callgrind and --compare
};

struct Case {
  const char* name;
  int rounds;      // timed rounds by default
  bool withEmpty;  // small enough that starting a process is a cost worth showing
  // Within the statement's limits (at most 200,000 debts), so that the output validator and
  // the visualizer, which judge by its rules, take the test; beyond them they fail, rightly.
  bool withAdapters;
};

constexpr Case kCases[] = {{"grid", 301, true, true},
                           {"largest-test", 201, true, true},
                           {"1m", 21, false, false},
                           {"1m-signed", 21, false, false},
                           {"10m", 9, false, false},
                           {"200k-10m", 9, false, true}};
// Every answer that bench_cases writes settles its test.
const std::string kAccepted = "Cleaning OK!\r\n";
// Above this input size the fscanf checker is too slow to count under valgrind.
constexpr double kCallgrindBaselineLimit = 64e6;

[[noreturn]] void die(const char* what, const std::string& path) {
  std::fprintf(stderr, "kit_bench: %s: %s: %s\n", path.c_str(), what, std::strerror(errno));
  std::exit(2);
}

std::string absolute(const char* path) {
  char resolved[PATH_MAX];
  if (::realpath(path, resolved) == nullptr) die("cannot find", path);
  return resolved;
}

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string readFile(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    std::fclose(f);
  }
  return bytes;
}

long long fileSize(const std::string& path) {
  struct stat s;
  if (::stat(path.c_str(), &s) != 0) die("cannot stat", path);
  return static_cast<long long>(s.st_size);
}

// Runs `args` in `dir`, stdin read from `inputFile` if one is given, stdout going to /dev/null
// and stderr to `errorFile` if one is given, and returns its wall time and peak resident memory;
// `status` receives its exit status, or 128 plus the signal that ended it. The peak is the
// child's own, as long as this process, whose pages the child starts with, holds fewer than the
// child comes to hold.
Run spawn(const std::string& dir, const std::vector<std::string>& args, int& status,
          const char* errorFile = nullptr, const char* inputFile = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const double start = now();
  const pid_t pid = ::fork();
  if (pid < 0) die("cannot fork", args[0]);
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    if (errorFile != nullptr) {
      const int err = ::open(errorFile, O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(err, STDERR_FILENO);
    }
    if (::chdir(dir.c_str()) != 0) _exit(126);
    if (inputFile != nullptr) {
      const int input = ::open(inputFile, O_RDONLY);
      if (input < 0) _exit(126);
      ::dup2(input, STDIN_FILENO);
    }
    ::execvp(argv[0], argv.data());
    _exit(127);
  }
  int wstatus = 0;
  rusage usage{};
  if (::wait4(pid, &wstatus, 0, &usage) != pid) die("cannot wait for", args[0]);
  const double seconds = now() - start;
  status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return {seconds, usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string verdictText(const std::string& bytes) {
  std::string text = bytes;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return bytes.empty() ? "(no verdict)" : text;
}

std::string processorName() {
  const std::string info = readFile("/proc/cpuinfo");
  const std::size_t at = info.find("model name");
  if (at == std::string::npos) return "unknown processor";
  const std::size_t colon = info.find(':', at);
  const std::size_t end = info.find('\n', colon);
  return info.substr(colon + 2, end - colon - 2);
}

// The instructions that `program` executes in `dir`, counted by callgrind; -1 when valgrind
// cannot be run.
long long countInstructions(const std::string& dir, const std::string& program) {
  const std::string log = dir + "/callgrind.log";
  int status = 0;
  spawn(dir, {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program}, status,
        log.c_str());
  const std::string text = readFile(log);
  ::unlink(log.c_str());
  const std::size_t at = text.find("Collected :");
  if (status == 127 || at == std::string::npos) return -1;
  return std::atoll(text.c_str() + at + std::strlen("Collected :"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8) {
    std::fprintf(stderr,
                 "usage: kit_bench CASES CLEARJUDGE FSCANF_CHECKER READ_FLOOR EMPTY KATTIS "
                 "CLEARVIEW [--rounds N] [--callgrind] [--compare OTHER_CLEARJUDGE]\n");
    return 2;
  }
  // The programs run in the cases' folders, so every path is made absolute first.
  const std::string casesDir = absolute(argv[1]);
  // clearjudge first, then the fscanf checker, the floor, the empty program, clearjudge-kattis
  // and clearview, in this order; the other clearjudge, when there is one, last.
  std::vector<Program> programs = {{"clearjudge", absolute(argv[2]), Leaves::kVerdictFile, true},
                                   {"fscanf", absolute(argv[3]), Leaves::kVerdictFile, true},
                                   {"read floor", absolute(argv[4]), Leaves::kNothing, true},
                                   {"empty", absolute(argv[5]), Leaves::kNothing, false},
                                   {"kattis", absolute(argv[6]), Leaves::kAcceptance, true},
                                   {"clearview", absolute(argv[7]), Leaves::kAcceptedImage, true}};
  constexpr std::size_t kFscanf = 1;
  constexpr std::size_t kFloor = 2;
  constexpr std::size_t kEmpty = 3;
  constexpr std::size_t kKattis = 4;
  constexpr std::size_t kView = 5;
  constexpr std::size_t kOther = 6;
  int roundsWanted = 0;
  bool callgrind = false;
  for (int i = 8; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      roundsWanted = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--callgrind") == 0) {
      callgrind = true;
    } else if (std::strcmp(argv[i], "--compare") == 0 && i + 1 < argc) {
      programs.push_back({"other", absolute(argv[++i]), Leaves::kVerdictFile, true});
    } else {
      std::fprintf(stderr, "kit_bench: unknown argument %s\n", argv[i]);
      return 2;
    }
  }

  const bool comparing = programs.size() > kOther;
  const std::string machine =
      processorName() + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
  std::printf("%s\n", machine.c_str());
  if (comparing) std::printf("other: %s\n", programs[kOther].path.c_str());
  std::vector<Summary> summaries;
  for (const Case& c : kCases) {
    const std::string dir = casesDir + "/" + c.name;
    const std::string verdictFile = dir + "/bank.err";
    const std::string feedback = dir + "/feedback";
    const std::string image = feedback + "/judgeimage.svg";
    if (::mkdir(feedback.c_str(), 0777) != 0 && errno != EEXIST) die("cannot create", feedback);
    const long long testBytes = fileSize(dir + "/bank.inp");
    const long long answerBytes = fileSize(dir + "/bank.out");
    const double bytes = static_cast<double>(testBytes + answerBytes);
    const std::size_t count = programs.size();
    const int rounds = roundsWanted > 0 ? roundsWanted : c.rounds;
    const auto runs = [&](std::size_t p) {
      if (programs[p].asValidator()) return c.withAdapters;
      return programs[p].always || c.withEmpty;
    };

    std::vector<std::vector<double>> times(count);
    std::vector<long> peak(count, 0);
    // The order of the programs is drawn anew for every round, from a fixed seed: a run is
    // measurably slower or faster by what ran before it (some 2% on the smallest case, the same
    // program against itself), so that neither its place in a round nor its neighbours may
    // favour one program.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::uint64_t seed = 0x9E3779B97F4A7C15u;
    for (int round = -1; round < rounds; ++round) {  // round -1 is the warm-up
      for (std::size_t k = count; k > 1; --k) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;  // a 64-bit LCG step
        std::swap(order[k - 1], order[(seed >> 33) % k]);
      }
      for (const std::size_t p : order) {
        if (!runs(p)) continue;
        const Program& program = programs[p];
        if (program.leaves == Leaves::kVerdictFile) ::unlink(verdictFile.c_str());
        // Each validator or visualizer run finds an empty feedback folder, as a judge gives it.
        if (program.asValidator()) {
          for (const char* name : {"judgemessage.txt", "teammessage.txt", "judgeimage.svg"}) {
            ::unlink((feedback + "/" + name).c_str());
          }
        }
        int status = 0;
        const Run run =
            program.asValidator()
                ? spawn(dir, {program.path, "bank.inp", "bank.out", "feedback/"}, status, nullptr,
                        "bank.out")
                : spawn(dir, {program.path}, status);
        const int accepted = program.leaves == Leaves::kAcceptance ? 42 : 0;
        if (status != accepted) {
          std::fprintf(stderr, "kit_bench: %s: %s ended with status %d\n", c.name, program.name,
                       status);
          return 1;
        }
        if (program.leaves == Leaves::kAcceptedImage &&
            readFile(image).find("<title>Accepted (") == std::string::npos) {
          std::fprintf(stderr, "kit_bench: %s: %s drew no accepted answer in %s\n", c.name,
                       program.name, image.c_str());
          return 1;
        }
        // Both checkers must accept the answer, which bench_cases made to settle the test.
        if (program.leaves == Leaves::kVerdictFile) {
          if (const std::string verdict = readFile(verdictFile); verdict != kAccepted) {
            std::fprintf(stderr, "kit_bench: %s: %s wrote \"%s\" instead of \"%s\"\n", c.name,
                         program.name, verdictText(verdict).c_str(),
                         verdictText(kAccepted).c_str());
            return 1;
          }
        }
        if (round >= 0) times[p].push_back(run.seconds);
        peak[p] = std::max(peak[p], run.peakKiB);
      }
    }

    std::printf("\ncase %s: bank.inp %.1f MB + bank.out %.1f MB, median of %d runs each\n", c.name,
                static_cast<double>(testBytes) / 1e6, static_cast<double>(answerBytes) / 1e6,
                rounds);
    std::printf("  %-12s %11s %10s %10s\n", "program", "median", "MB/s", "peak RSS");
    std::vector<double> medians(count);
    for (std::size_t p = 0; p < count; ++p) {
      if (!runs(p)) continue;
      medians[p] = median(times[p]);
      std::printf("  %-12s %8.3f ms %10.0f %6.2f MiB\n", programs[p].name, medians[p] * 1e3,
                  bytes / medians[p] / 1e6, static_cast<double>(peak[p]) / 1024.0);
    }
    const int judges = (comparing ? 3 : 2) + (c.withAdapters ? 2 : 0);
    std::printf("  all %d judges accept the answer\n", judges);

    Summary summary{c.name,
                    bytes,
                    medians[kFscanf] / medians[0],
                    medians[0] / medians[kFloor],
                    c.withEmpty ? medians[0] / medians[kEmpty] : 0.0,
                    bytes / medians[0] / 1e6,
                    static_cast<double>(peak[0]) / 1024.0,
                    c.withAdapters ? medians[kKattis] / medians[0] : 0.0,
                    c.withAdapters ? medians[kView] / medians[kKattis] : 0.0,
                    static_cast<double>(peak[kKattis]) / 1024.0,
                    static_cast<double>(peak[kView]) / 1024.0};
    if (comparing) summary.otherOverClearjudge = medians[kOther] / medians[0];
    if (callgrind) {
      summary.instructionsPerByte =
          static_cast<double>(countInstructions(dir, programs[0].path)) / bytes;
      if (bytes <= kCallgrindBaselineLimit) {
        summary.baselineInstructionsPerByte =
            static_cast<double>(countInstructions(dir, programs[kFscanf].path)) / bytes;
      }
      if (comparing) {
        summary.otherInstructionsPerByte =
            static_cast<double>(countInstructions(dir, programs[kOther].path)) / bytes;
      }
      if (summary.instructionsPerByte < 0) {
        std::fprintf(stderr, "kit_bench: cannot run valgrind --tool=callgrind\n");
        return 1;
      }
    }
    summaries.push_back(summary);
    std::fflush(stdout);
  }

  // The same figures as one table, in Markdown.
  std::printf("\nratios of the medians, %s:\n\n", machine.c_str());
  std::printf("| case | input |%s fscanf / clearjudge | clearjudge / floor | clearjudge / empty "
              "| clearjudge | peak RSS |",
              comparing ? " other / clearjudge |" : "");
  if (callgrind) std::printf(" instructions per byte |");
  std::printf("\n|---|---:|%s---:|---:|---:|---:|---:|%s\n", comparing ? "---:|" : "",
              callgrind ? "---:|" : "");
  for (const Summary& s : summaries) {
    char empty[32] = "";
    if (s.overEmpty > 0) std::snprintf(empty, sizeof empty, "%.2f", s.overEmpty);
    std::printf("| %s | %.1f MB |", s.name, s.bytes / 1e6);
    if (comparing) std::printf(" %.2f |", s.otherOverClearjudge);
    std::printf(" %.1f | %.2f | %s | %.0f MB/s | %.2f MiB |", s.baselineOverClearjudge,
                s.overFloor, empty, s.megabytesPerSecond, s.peakMiB);
    if (callgrind) {
      std::printf(" %.2f", s.instructionsPerByte);
      if (s.baselineInstructionsPerByte > 0) {
        std::printf(" (fscanf %.0f)", s.baselineInstructionsPerByte);
      }
      if (s.otherInstructionsPerByte > 0) std::printf(" (other %.2f)", s.otherInstructionsPerByte);
      std::printf(" |");
    }
    std::printf("\n");
  }

  // The output validator beside clearjudge, and clearview beside the output validator.
  std::printf("\nthe output validator and the visualizer on the same files:\n\n");
  std::printf("| case | kattis / clearjudge | clearview / kattis | kattis peak RSS "
              "| clearview peak RSS |\n|---|---:|---:|---:|---:|\n");
  for (const Summary& s : summaries) {
    if (s.kattisOverClearjudge == 0) continue;  // beyond the statement's limits
    std::printf("| %s | %.2f | %.2f | %.2f MiB | %.2f MiB |\n", s.name, s.kattisOverClearjudge,
                s.viewOverKattis, s.kattisPeakMiB, s.viewPeakMiB);
  }
  return 0;
}
