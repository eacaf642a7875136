#ifndef FUZZ_PIECE_SOURCE_H_
#define FUZZ_PIECE_SOURCE_H_

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "byte_source.h"

namespace fuzz {

/// Serves bytes held in memory in pieces whose sizes cycle through `sizes` (a size of 0 is
/// taken as 1), so that the boundaries between a reader's refills fall wherever the fuzzer
/// puts them. At the end it either ends (returns 0) or, when `failsAtEnd`, fails like a broken
/// disk: -1 with errno EIO, on that read and every later one.
class PieceSource final : public checker::ByteSource {
 public:
  PieceSource(std::string_view bytes, std::span<const std::size_t> sizes, bool failsAtEnd)
      : rest_(bytes), sizes_(sizes), failsAtEnd_(failsAtEnd) {}

  std::ptrdiff_t read(std::span<char> into) override {
    if (rest_.empty()) {
      if (!failsAtEnd_) return 0;
      errno = EIO;
      return -1;
    }
    std::size_t piece = sizes_.empty() ? rest_.size() : sizes_[next_++ % sizes_.size()];
    piece = std::max<std::size_t>(piece, 1);
    const std::size_t n = std::min({rest_.size(), into.size(), piece});
    std::memcpy(into.data(), rest_.data(), n);
    rest_.remove_prefix(n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view rest_;
  std::span<const std::size_t> sizes_;
  std::size_t next_ = 0;
  bool failsAtEnd_;
};

}  // namespace fuzz

#endif  // FUZZ_PIECE_SOURCE_H_
