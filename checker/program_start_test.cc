// The start-up step, taken in a child process whose standard descriptors the test closes: each
// closed one is given the null device, and where that cannot be opened the step says so.

#include "program_start.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `child` in a forked process and returns its exit status.
template <typename Child>
int inChild(Child child) {
  const pid_t pid = fork();
  if (pid == 0) _exit(child());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool isNullDevice(int fd) {
  struct stat opened {};
  struct stat null {};
  return fstat(fd, &opened) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(opened.st_mode) &&
         opened.st_rdev == null.st_rdev;
}

TEST(ProgramStart, GivesEachClosedDescriptorTheNullDevice) {
  // Exit status: 0 when all is as it should be, else the number of the first check that failed.
  const int status = inChild([] {
    struct stat output {};
    if (fstat(1, &output) != 0) return 5;
    close(0);
    close(2);
    const platform::ProgramStart start = platform::startProgram();
    if (!start.ready) return 1;
    if (!start.inputWasClosed) return 2;
    if (!isNullDevice(0) || !isNullDevice(2)) return 3;
    struct stat after {};  // an open one is left alone
    if (fstat(1, &after) != 0 || after.st_dev != output.st_dev || after.st_ino != output.st_ino) {
      return 4;
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
}

// With room for two descriptors only, the null device goes onto descriptor 1 but cannot go
// onto 2: the step is not ready, and the program is to end there.
TEST(ProgramStart, IsNotReadyWhenTheNullDeviceCannotBeOpened) {
  const int status = inChild([] {
    close(1);
    close(2);
    const rlimit two{2, 2};
    if (setrlimit(RLIMIT_NOFILE, &two) != 0) return 2;
    return platform::startProgram().ready ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
