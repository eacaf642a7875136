/*
 * Hands out bytes piece by piece, from a descriptor or from a shrinking view of memory.
 */
#include "byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform.h"

namespace checker {

std::ptrdiff_t FdSource::read(std::span<char> into) {
  for (;;) {
    const std::ptrdiff_t got = platform::readSome(fd_, into);
    if (got >= 0 || errno != EINTR) return got;
  }
}

std::ptrdiff_t MemorySource::read(std::span<char> into) {
  const std::size_t n = std::min({rest_.size(), into.size(), pieceSize_});
  // An empty view or span may hold a null pointer, which memcpy must not get even for zero bytes.
  if (n > 0) std::memcpy(into.data(), rest_.data(), n);
  rest_.remove_prefix(n);
  return static_cast<std::ptrdiff_t>(n);
}

}  // namespace checker
