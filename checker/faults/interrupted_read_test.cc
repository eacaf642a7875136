// The file reader under a signal: a read(2) that a signal handler interrupts (EINTR) is
// retried, not taken as an error or as the end. The reader blocks on an empty pipe in a thread
// of its own; the test waits until the kernel shows that thread inside read(2), interrupts it,
// waits until it is inside read(2) again, and only then writes the bytes it must return.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "byte_source.h"

namespace checker {
namespace {

std::atomic<int> handled{0};
void countSignal(int) { handled.fetch_add(1); }

// The number of the system call that the thread `tid` of this process is in, as the kernel
// shows it first in /proc/self/task/TID/syscall; -1 when it cannot be read.
long callNumberOf(const std::string& tid) {
  std::ifstream file("/proc/self/task/" + tid + "/syscall");
  long number = 0;
  if (!(file >> number)) return -1;
  return number;
}

// The number that the kernel shows for read(2): the one this thread is in while it reads its
// own file. It is SYS_read, except under an emulator (qemu-user), whose kernel knows the calls
// by the build machine's numbers.
long kernelReadNumber() { return callNumberOf(std::to_string(syscall(SYS_gettid))); }

// True while the thread `tid` of this process is blocked in read(2).
bool blockedInRead(pid_t tid) {
  static const long readNumber = kernelReadNumber();
  return readNumber >= 0 && callNumberOf(std::to_string(tid)) == readNumber;
}

template <typename Condition>
bool waitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(InterruptedReadTest, IsRetried) {
  if (!std::ifstream("/proc/self/syscall")) GTEST_SKIP() << "no /proc/self/syscall here";

  handled = 0;
  // A handler without SA_RESTART: the kernel then ends an interrupted read with EINTR.
  struct sigaction action {};
  action.sa_handler = countSignal;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::atomic<pid_t> readerTid{0};
  std::array<char, 16> into{};
  std::ptrdiff_t got = 0;
  std::atomic<bool> returned{false};
  std::thread reader([&] {
    readerTid = static_cast<pid_t>(syscall(SYS_gettid));
    FdSource source(fds[0]);
    got = source.read(into);
    returned = true;
  });

  // Each step waits for the one before; whatever fails, the reader is released and joined.
  const bool blocked = waitFor([&] { return readerTid != 0 && blockedInRead(readerTid); });
  const bool interrupted = blocked && pthread_kill(reader.native_handle(), SIGUSR1) == 0 &&
                           waitFor([] { return handled == 1; });
  // The handler has run, so the read that it interrupted has returned; the reader is back in
  // read(2) only if it retried.
  const bool retried =
      interrupted && waitFor([&] { return returned || blockedInRead(readerTid); }) && !returned;
  EXPECT_EQ(write(fds[1], "42", 2), 2);
  reader.join();
  close(fds[0]);
  close(fds[1]);
  sigaction(SIGUSR1, &previous, nullptr);

  ASSERT_TRUE(blocked) << "the reader never blocked in read(2)";
  ASSERT_TRUE(interrupted) << "the signal was not handled";
  EXPECT_TRUE(retried);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(std::string(into.data(), 2), "42");
}

}  // namespace
}  // namespace checker
