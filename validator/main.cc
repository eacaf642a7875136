// testvalidate: the strict validator of the task's tests. Reads a test on stdin and exits 42
// when it is exactly in the layout and within the limits the statement gives, 43 with a
// one-line reason on stderr when it is not (the convention of the problem package format's
// input validators). `--subtask K` holds the test to subtask K's constraint as well; other
// arguments, which judges may pass, are ignored.

#include <cstdio>
#include <optional>
#include <string_view>

#include "byte_source.h"
#include "program_start.h"
#include "subtasks.h"
#include "validate.h"

namespace {

constexpr int kExitValid = 42;
constexpr int kExitInvalid = 43;
constexpr int kExitReadFailed = 2;
constexpr int kExitUsage = 2;

constexpr platform::ProgramHelp kHelp{
    "testvalidate",
    "usage: testvalidate [--subtask K] < TEST\n"
    "The strict validator of the task's tests: exit status 42 when the test on\n"
    "standard input keeps the layout and the limits of the statement, 43 with a\n"
    "one-line reason on standard error when it does not, 2 when it cannot be read.\n"
    "  --subtask K  hold the test to subtask K's constraint as well:\n"
    "               1: N <= 10 and at most 30 debts; 2: no bank both owes and is\n"
    "               owed; 3: N <= 1000; 4: the full limits alone\n"
    "Other arguments are ignored, but for one of these alone:\n"};

static_assert(validator::kSubtaskCount <= 9, "a subtask's number is one digit");

// The subtask that the arguments name, kFullLimits when they name none, or no value (after a
// line on stderr) when --subtask lacks a number of a subtask.
std::optional<int> subtaskOf(int argc, char** argv) {
  constexpr std::string_view kOption = "--subtask";
  int subtask = validator::kFullLimits;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const char* number = nullptr;
    if (argument == kOption) {
      number = i + 1 < argc ? argv[++i] : "";
    } else if (argument.starts_with("--subtask=")) {
      number = argv[i] + kOption.size() + 1;
    } else {
      continue;
    }
    const std::string_view digits = number;
    const bool single =
        digits.size() == 1 && digits[0] >= '1' && digits[0] < '1' + validator::kSubtaskCount;
    if (!single) {
      std::fprintf(stderr,
                   "testvalidate: --subtask takes the number of a subtask, 1 to %d, not '%.12s'\n",
                   validator::kSubtaskCount, number);
      return std::nullopt;
    }
    subtask = digits[0] - '0';
  }
  return subtask;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitReadFailed);
  if (start.exitStatus) return *start.exitStatus;
  const std::optional<int> subtask = subtaskOf(argc, argv);
  if (!subtask) return kExitUsage;
  // A closed standard input is the caller's fault, not an empty test.
  if (start.inputWasClosed) {
    std::fprintf(stderr, "testvalidate: standard input: closed\n");
    return kExitReadFailed;
  }
  checker::FdSource input(STDIN_FILENO);
  const validator::Validation result = validator::validateTest(input, *subtask);
  switch (result.status) {
    case validator::Validation::Status::kValid:
      return kExitValid;
    case validator::Validation::Status::kInvalid:
      std::fprintf(stderr, "testvalidate: %s\n", result.reason.c_str());
      return kExitInvalid;
    case validator::Validation::Status::kReadFailed:
      break;
  }
  std::fprintf(stderr, "testvalidate: standard input: %s\n", result.reason.c_str());
  return kExitReadFailed;
}
