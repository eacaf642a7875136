#!/usr/bin/env bash
# Checks beyond the tests, each bounded in time, failing on any finding: a short run of every
# fuzz target (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), clang-tidy with the
# checks of .clang-tidy, and cppcheck with lint/cppcheck-suppressions.txt, over the kit's
# sources, the tests' own code (testsupport/, tests/) and the fuzz targets. Installs with apt-get
# whatever of clang, its fuzzer runtime, clang-tidy and cppcheck is missing.
# Usage: .ci/checks.sh [FUZZ_SECONDS] (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
fuzz_seconds="${1:-30}"
build="$root/build/checks"
jobs=$(nproc)
((jobs <= 8)) || jobs=8

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v clang++ >/dev/null || missing+=(clang)
compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
  missing+=(libclang-rt-dev)
command -v clang-tidy >/dev/null || missing+=(clang-tidy)
command -v run-clang-tidy >/dev/null || missing+=(clang-tidy)
command -v cppcheck >/dev/null || missing+=(cppcheck)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $(printf '%s\n' "${missing[@]}" | sort -u)
fi

# The sources that are checked: every folder of the kit's code and of the tests' helpers that
# exists in this tree.
dirs=()
for dir in checker generator adapters viewer validator solution testmaker submissions testsupport \
  tests; do
  [ -d "$root/$dir" ] && dirs+=("$root/$dir")
done

failed=()

echo "== fuzz: every target for ${fuzz_seconds} s"
if ! KIT_FUZZ_BUILD_DIR="$build/fuzz" timeout $((fuzz_seconds + 600)) \
  "$root/fuzz/run" all "$fuzz_seconds" 1; then
  failed+=(fuzz)
fi

echo "== clang-tidy"
cmake -S "$root" -B "$build/tidy" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DKIT_STATIC_LINK=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# One clang-tidy process per file (run-clang-tidy does that): clang-tidy 14 misjudges va_list
# in every file but the first when it is given several.
# The fuzz targets are compiled in the fuzz build only, so they are checked from its database.
pattern="^$root/($(IFS='|'; echo "${dirs[*]#"$root/"}"))/"
if ! { timeout 900 run-clang-tidy -p "$build/tidy" -j "$jobs" -quiet "$pattern" &&
  timeout 300 run-clang-tidy -p "$build/fuzz/cmake" -j "$jobs" -quiet -header-filter='/fuzz/' \
    "^$root/fuzz/"; } >"$build/clang-tidy.log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E -A3 '(warning|error):' | head -n 80
  failed+=(clang-tidy)
fi
echo "clang-tidy: $(grep -c '^clang-tidy' "$build/clang-tidy.log" || true) files"

echo "== cppcheck"
if ! timeout 600 cppcheck --std=c++20 --language=c++ --library=googletest --library=posix \
  --enable=warning,style,performance,portability --inline-suppr --quiet --error-exitcode=1 \
  --suppress=missingIncludeSystem --suppressions-list="$root/lint/cppcheck-suppressions.txt" \
  -I "$root" "${dirs[@]/#/-I}" "${dirs[@]}" "$root/fuzz"; then
  failed+=(cppcheck)
fi
echo "cppcheck: ${dirs[*]#"$root/"} fuzz"

if ((${#failed[@]})); then
  echo "checks FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "checks passed: fuzz, clang-tidy, cppcheck"
