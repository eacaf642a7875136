// testmaker: writes the task's test set into OUTDIR: OUTDIR/sample/NAME.in and NAME.ans, and
// OUTDIR/secret/NAME.in and NAME.ans, the same bytes on every run and every build. Exit status
// 0 once every file is written; 2, with one line on stderr, otherwise.

#include <cstdio>
#include <string>

#include "program_start.h"
#include "test_set.h"
#include "write_test_set.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailure = 2;

int fail(const std::string& message) {
  std::fprintf(stderr, "testmaker: %s\n", message.c_str());
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ProgramStart start = platform::startProgram();
  if (!start.ready) return kExitFailure;
  if (argc != 2) return fail("usage: testmaker OUTDIR");
  const testmaker::TestSet set = testmaker::makeTestSet();
  if (!set.complete()) return fail(set.error);
  std::string error;
  if (!testmaker::writeTestSet(set.tests, argv[1], error)) return fail(error);
  return kExitWritten;
}
