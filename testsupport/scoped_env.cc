/*
 * Copies the old value before changing the variable, as setenv may invalidate getenv's pointer;
 * `name` itself is not copied and must outlive the object.
 */
#include "testsupport/scoped_env.h"

#include <stdlib.h>

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = getenv(name)) old_ = old;
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_, old_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

}  // namespace testsupport
