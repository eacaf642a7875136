#pragma once

#include <optional>
#include <string>

namespace testsupport {

/// An environment variable set (or, with a null `value`, unset) for the life of the object;
/// the destructor puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace testsupport
