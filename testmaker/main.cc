// testmaker: writes the task's test set into OUTDIR: OUTDIR/sample/NAME.in and NAME.ans, and
// OUTDIR/secret/NAME.in and NAME.ans, the same bytes on every run and every build, with a
// manifest of them. It removes or replaces no file but its own of an earlier run, and writes
// while it holds a lock on OUTDIR, so that a second run stops at once. Exit status 0 once
// every file is written; 2, with one line on stderr and OUTDIR as it was, otherwise.

#include <cstdio>
#include <string>

#include "program_start.h"
#include "test_set.h"
#include "write_test_set.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailure = 2;

constexpr const char* kUsage = "usage: testmaker OUTDIR";

constexpr platform::ProgramHelp kHelp{
    "testmaker",
    "usage: testmaker OUTDIR\n"
    "Writes the task's test set into the folder OUTDIR, sample/ and secret/ with\n"
    "NAME.in and NAME.ans, and a manifest of it; it replaces or removes only its own\n"
    "files of an earlier run, and refuses a folder that holds anything else or that\n"
    "another testmaker is writing. Exit status 0 once the set is written; 2, with\n"
    "one line on standard error and OUTDIR as it was, otherwise. Options:\n"};

// The message is one line whatever the names in it hold: a control byte shows as '?'.
int fail(std::string message) {
  for (char& c : message) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  std::fprintf(stderr, "testmaker: %s\n", message.c_str());
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram(argc, argv, kHelp, kExitFailure);
  if (start.exitStatus) return *start.exitStatus;
  // An option is never taken for a folder's name, nor is an empty name taken for the current
  // folder: a folder whose name begins with '-' is given as ./-NAME.
  if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') return fail(kUsage);
  const testmaker::TestSet set = testmaker::makeTestSet();
  if (!set.complete()) return fail(set.error);
  std::string error;
  if (!testmaker::writeTestSet(set.tests, argv[1], error)) return fail(error);
  return kExitWritten;
}
