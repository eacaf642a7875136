#!/usr/bin/env bash
# Checks a built Debian package with lintian: no error and no warning (its informational and
# pedantic notes are shown, not failed on). The test deb.lintian of the deb build.
# Usage: lint_deb.sh PACKAGE.deb
set -euo pipefail
deb="$1"

if [ ! -f "$deb" ]; then
  echo "lint_deb: $deb: no such package; build it first (cmake --workflow --preset deb)" >&2
  exit 1
fi

echo "== lintian $(basename "$deb")"
# lintian exits non-zero on an error or a warning; the notes of lower severity only show.
lintian --fail-on error,warning --display-info --pedantic --no-cfg "$deb"
echo "lintian: no error, no warning"
# The tags that the package overrides, with the reason given beside each (lintian counts them
# as failures when it shows them, so they are listed by a second run).
echo "overridden:"
lintian --show-overrides --no-cfg "$deb" | grep -E '^(N|O):' || echo "none"
