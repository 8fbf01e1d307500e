#!/bin/sh
# mibo.com, the loader: starts the menu program named in the path record at
# byte 425 of this file, from its directory, and again after each program it
# launched. Its body, behind the record, is run only when it is whole.
mibo_b=$(tail -c +@BODY_START@ "$0")
case $mibo_b in *'# mibo.com ends here') eval "$mibo_b" ;; esac
echo "mibo: $0 is damaged (cut short); install it again." >&2
exit 1
