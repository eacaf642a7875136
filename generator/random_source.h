#pragma once

#include <cstdint>

namespace generator {

/// The generator's own random source: a 32-bit linear congruential generator whose draws are
/// fixed by its seed alone, whatever the platform's generators do, so that one seed always
/// yields the same test.
class RandomSource {
 public:
  /// Sets the state to `value`; an unseeded source starts from the state 1.
  void seed(uint32_t value) { state_ = value; }

  /// Advances the state and returns bits 16..30 of the new state, a value in 0..32767.
  uint32_t draw();

  /// Returns the current state (the one the next draw advances from).
  uint32_t state() const { return state_; }

 private:
  uint32_t state_ = 1;
};

}  // namespace generator
