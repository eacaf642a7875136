#include "temporary_name.h"

#include <cerrno>
#include <cstddef>
#include <span>
#include <utility>

#include "checker/platform.h"

#if !defined(_WIN32) && __has_include(<sys/random.h>)
#include <sys/random.h>
#define GENERATOR_HAS_GETRANDOM 1
#endif

#ifdef _WIN32
// The C runtime's draw from the system's random source, which <stdlib.h> declares only when
// _CRT_RAND_S is defined before its first inclusion: in a single-file build that inclusion
// comes before any line of this file, so it is declared here.
extern "C" int __cdecl rand_s(unsigned int* randomValue);
#endif

namespace generator {

namespace {

constexpr std::size_t kRandomBytes = 8;

#ifndef _WIN32
// Reads `size` bytes of /dev/urandom into `into`; false, with errno set, when it cannot.
bool readUrandom(unsigned char* into, std::size_t size) {
  const int fd = platform::openFile("/dev/urandom", O_RDONLY | O_NOCTTY);
  if (fd < 0) return false;
  std::size_t got = 0;
  while (got < size) {
    const std::ptrdiff_t read =
        platform::readSome(fd, std::span<char>(reinterpret_cast<char*>(into) + got, size - got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) {
      const int error = read < 0 ? errno : EIO;
      (void)::close(fd);
      errno = error;
      return false;
    }
    got += static_cast<std::size_t>(read);
  }
  (void)::close(fd);
  return true;
}
#endif

// Fills `into` from the system's random source; false, with errno set, when it cannot.
bool fillRandomly(unsigned char (&into)[kRandomBytes]) {
#ifdef _WIN32
  for (std::size_t at = 0; at < kRandomBytes; at += sizeof(unsigned int)) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) {
      errno = EIO;
      return false;
    }
    for (std::size_t byte = 0; byte < sizeof value && at + byte < kRandomBytes; ++byte) {
      into[at + byte] = static_cast<unsigned char>(value >> (8 * byte));
    }
  }
  return true;
#else
#ifdef GENERATOR_HAS_GETRANDOM
  // Eight bytes are always given whole, or not at all, once the pool is ready; a kernel
  // without the call (ENOSYS) or a filter that refuses it (EPERM) leaves /dev/urandom.
  for (;;) {
    const ssize_t got = ::getrandom(into, kRandomBytes, 0);
    if (got == static_cast<ssize_t>(kRandomBytes)) return true;
    if (got < 0 && errno == EINTR) continue;
    break;
  }
#endif
  return readUrandom(into, kRandomBytes);
#endif
}

}  // namespace

bool drawTemporaryName(std::string_view path, std::string& name) {
  unsigned char bytes[kRandomBytes];
  if (!fillRandomly(bytes)) return false;
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::string drawn(path);
  drawn += '.';
  for (const unsigned char byte : bytes) {
    drawn += kHexDigits[byte >> 4];
    drawn += kHexDigits[byte & 0xF];
  }
  drawn += ".tmp";
  name = std::move(drawn);
  return true;
}

}  // namespace generator
