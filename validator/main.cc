// testvalidate: the strict validator of the task's tests. Reads a test on stdin and exits 42
// when it is exactly in the layout and within the limits the statement gives, 43 with a
// one-line reason on stderr when it is not (the convention of the problem package format's
// input validators). Arguments, which judges may pass, are ignored.

#include <cstdio>

#include "byte_source.h"
#include "program_start.h"
#include "validate.h"

namespace {

constexpr int kExitValid = 42;
constexpr int kExitInvalid = 43;
constexpr int kExitReadFailed = 2;

constexpr platform::ProgramHelp kHelp{
    "testvalidate",
    "usage: testvalidate < TEST\n"
    "The strict validator of the task's tests: exit status 42 when the test on\n"
    "standard input keeps the layout and the limits of the statement, 43 with a\n"
    "one-line reason on standard error when it does not, 2 when it cannot be read.\n"
    "Arguments are ignored, but for one of these alone:\n"};

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitReadFailed);
  if (start.exitStatus) return *start.exitStatus;
  // A closed standard input is the caller's fault, not an empty test.
  if (start.inputWasClosed) {
    std::fprintf(stderr, "testvalidate: standard input: closed\n");
    return kExitReadFailed;
  }
  checker::FdSource input(STDIN_FILENO);
  const validator::Validation result = validator::validateTest(input);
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
