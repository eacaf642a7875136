#ifndef FUZZ_FAILURE_H_
#define FUZZ_FAILURE_H_

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

/// Reports what the target named `target` found wrong as one line on stderr,
/// "<target>: <message>", and aborts, so that libFuzzer keeps the input that showed it.
[[noreturn, gnu::format(printf, 2, 3)]] inline void fail(const char* target, const char* format,
                                                         ...) {
  std::va_list args;
  va_start(args, format);
  std::fprintf(stderr, "%s: ", target);
  std::vfprintf(stderr, format, args);
  std::fputs("\n", stderr);
  va_end(args);
  std::abort();
}

}  // namespace fuzz

#endif  // FUZZ_FAILURE_H_
