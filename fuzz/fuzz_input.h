#ifndef FUZZ_FUZZ_INPUT_H_
#define FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

/// The fuzzer's bytes, taken from the front a byte at a time for settings; missing bytes read
/// as 0, so that every input, however short, is a valid one.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t takeByte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }

  /// A piece size from one byte: most bytes give 1..240, so that boundaries fall densely; the
  /// last few give 256 bytes up to 1 MiB, beyond most inputs, so that whole reads occur too.
  std::size_t takePieceSize() {
    const std::uint8_t byte = takeByte();
    if (byte < 240) return std::size_t{byte} + 1;
    return std::size_t{1} << (8 + (byte - 240) % 13);
  }

  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace fuzz

#endif  // FUZZ_FUZZ_INPUT_H_
