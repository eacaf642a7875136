#pragma once

#include <string>
#include <string_view>

namespace generator {

/// Draws a name for a new temporary file beside `path`: `path`, a dot, 16 hexadecimal digits
/// from the system's random source and ".tmp", such as "bank.in6.3f9a0c1e5b7d2468.tmp". The
/// digits come from getrandom(2), or /dev/urandom where that call is missing (rand_s on
/// Windows), never from a seeded generator or the process id, so no one can know the name
/// before it is drawn and take it ahead. Returns false, with errno set, when the system gives no
/// random bytes; `name` is then unchanged.
bool drawTemporaryName(std::string_view path, std::string& name);

}  // namespace generator
