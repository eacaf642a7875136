#ifndef CHECKER_BYTE_SOURCE_H_
#define CHECKER_BYTE_SOURCE_H_

#include <cstddef>
#include <span>
#include <string_view>

namespace checker {

/// Where a reader's bytes come from: an open file, or bytes already in memory.
/// A source hands out its bytes in pieces of any size; a short piece is not the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  /// Copies up to `into.size()` bytes into `into` and returns how many it copied:
  /// at least 1 while bytes remain, 0 at the end, -1 on an I/O error (with `errno` set).
  virtual std::ptrdiff_t read(std::span<char> into) = 0;
};

/// Reads an open file descriptor with read(2). Interrupted reads are retried; the
/// descriptor stays open and belongs to the caller.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::ptrdiff_t read(std::span<char> into) override;

 private:
  int fd_;
};

/// Serves bytes held in memory, at most `pieceSize` bytes per read, so that tests can put
/// the boundaries between pieces wherever they like.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::size_t pieceSize = kWhole)
      : rest_(bytes), pieceSize_(pieceSize == 0 ? 1 : pieceSize) {}
  std::ptrdiff_t read(std::span<char> into) override;

  static constexpr std::size_t kWhole = ~std::size_t{0};

 private:
  std::string_view rest_;
  std::size_t pieceSize_;
};

}  // namespace checker

#endif  // CHECKER_BYTE_SOURCE_H_
