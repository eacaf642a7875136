#!/usr/bin/env bash
# Unpacks a built Debian package for the tests: dpkg -x into a fresh ROOT, whose usr/bin the
# tests then run (lintian checks the package in the test deb.lintian, lint_deb.sh).
# Usage: check_deb.sh PACKAGE.deb ROOT
set -euo pipefail
deb="$1"
root="$2"

if [ ! -f "$deb" ]; then
  echo "check_deb: $deb: no such package; build it first (cmake --workflow --preset deb)" >&2
  exit 1
fi

rm -rf "$root"
mkdir -p "$root"
dpkg -x "$deb" "$root"
echo "unpacked into $root:"
ls -l "$root/usr/bin"
