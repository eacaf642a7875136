// clearsolve: the task's reference solution. Reads a test on stdin and writes the transfers that
// settle it on stdout, with LF line ends. With --files it reads "bank.inp" and writes "bank.out"
// in the current directory instead, as a contestant's program does in the task's own setting.
// Built with CLEARSOLVE_FILES_BY_DEFAULT defined (the single file of the CMS task, which CMS runs
// with no arguments), it reads and writes those files without --files too.
// Exit status 0 once the answer is written; 2, with one line on stderr and no answer, when the
// test cannot be read or is at fault, or the answer cannot be written.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "byte_source.h"
#include "platform.h"
#include "problem_files.h"
#include "program_start.h"
#include "solve.h"
#include "write_all.h"

namespace {

constexpr int kExitSolved = 0;
constexpr int kExitFailure = 2;

constexpr platform::ProgramHelp kHelp{
    "clearsolve",
    "usage: clearsolve [--files]\n"
    "The task's reference solution: reads a test on standard input and writes the\n"
    "transfers that settle it on standard output; with --files, reads bank.inp and\n"
    "writes bank.out in the current directory. Exit status 0 once the answer is\n"
    "written; 2, with one line on standard error, otherwise. Options:\n"
    "  --files    read bank.inp and write bank.out\n"};

#ifdef CLEARSOLVE_FILES_BY_DEFAULT
constexpr bool kFilesByDefault = true;
#else
constexpr bool kFilesByDefault = false;
#endif

int fail(const char* what, const char* why) {
  std::fprintf(stderr, "clearsolve: %s%s%s\n", what, *why != '\0' ? ": " : "", why);
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitFailure);
  if (start.exitStatus) return *start.exitStatus;
  const bool files =
      argc == 1 ? kFilesByDefault : argc == 2 && std::string_view(argv[1]) == "--files";
  if (argc > 1 && !files) return fail("usage: clearsolve [--files]", "");
  const char* const testName = files ? "bank.inp" : "standard input";
  const char* const answerName = files ? "bank.out" : "standard output";
  if (!files && start.inputWasClosed) return fail("standard input: closed", "");

  const int testFd = files ? platform::openFile("bank.inp", O_RDONLY) : STDIN_FILENO;
  if (testFd < 0) return fail("bank.inp: cannot open", std::strerror(errno));
  // A named test that is a terminal would wait for someone to type; standard input is read
  // whatever it is, as a person may type a test.
  if (files && platform::isTerminal(testFd)) return fail("bank.inp: is a terminal; not read", "");
  checker::FdSource test(testFd);
  const solution::Solution solution = solution::solve(test, testName);
  if (!solution.solved) return fail(solution.error.c_str(), "");

  const int answerFd = files ? checker::openOutput("bank.out") : STDOUT_FILENO;
  if (answerFd < 0) return fail("bank.out: cannot create", std::strerror(errno));
  if (!checker::writeAll(answerFd, solution.answer) || (files && ::close(answerFd) != 0)) {
    const int error = errno;
    char what[64];
    std::snprintf(what, sizeof what, "%s: cannot write", answerName);
    return fail(what, std::strerror(error));
  }
  return kExitSolved;
}
