#!/bin/sh
# strip, as Debian strips the programs of its packages: besides the symbols and the debugging
# information, the compiler's identification (.comment) and the .note section go too.
exec strip --remove-section=.comment --remove-section=.note "$@"
