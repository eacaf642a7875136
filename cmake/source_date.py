"""The time stamp that the build writes into its archives, the same for every build of a commit.

SOURCE_DATE_EPOCH when it is set (the reproducible-builds convention); else the time of the
source tree's last commit, so that a later release carries later file times (CMS's loader, for
one, takes a task folder's files older than its last import for unchanged); else, in a tree
that is not a git checkout, 2000-01-01 00:00:00 UTC.
"""

import os
import subprocess

FALLBACK_EPOCH = 946684800  # 2000-01-01 00:00:00 UTC


def source_date_epoch(tree):
    """Seconds since 1970 for the files of an archive built from the source tree `tree`."""
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given:
        return int(given)
    try:
        result = subprocess.run(["git", "-C", tree, "log", "-1", "--format=%ct"],
                                capture_output=True, text=True, check=False)
    except OSError:  # no git on this machine
        return FALLBACK_EPOCH
    stamp = result.stdout.strip()
    return int(stamp) if result.returncode == 0 and stamp.isdigit() else FALLBACK_EPOCH
