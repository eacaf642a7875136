#!/usr/bin/env bash
# Checks a built Debian package and unpacks it for the tests: lintian must report no error and
# no warning (its informational and pedantic notes are shown, not failed on), then the package
# is unpacked with dpkg -x into a fresh ROOT, whose usr/bin the tests then run.
# Usage: check_deb.sh PACKAGE.deb ROOT
set -euo pipefail
deb="$1"
root="$2"

if [ ! -f "$deb" ]; then
  echo "check_deb: $deb: no such package; build it first (cmake --workflow --preset deb)" >&2
  exit 1
fi
command -v lintian >/dev/null || { echo "check_deb: lintian is not installed" >&2; exit 1; }

echo "== lintian $(basename "$deb")"
# lintian exits non-zero on an error or a warning; the notes of lower severity only show.
lintian --fail-on error,warning --display-info --pedantic --no-cfg "$deb"
echo "lintian: no error, no warning"
# The tags that the package overrides, with the reason given beside each (lintian counts them
# as failures when it shows them, so they are listed by a second run).
echo "overridden:"
lintian --show-overrides --no-cfg "$deb" | grep -E '^(N|O):' || echo "none"

rm -rf "$root"
mkdir -p "$root"
dpkg -x "$deb" "$root"
echo "unpacked into $root:"
ls -l "$root/usr/bin"
