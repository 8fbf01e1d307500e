#!/bin/sh
# mibo.com, the loader: starts the menu program named in the path record at
# byte 425 of this file, with its directory current, and starts it again
# after each program it launched has ended. The shell never reads the
# record: the loader's body, stored behind it, is run from here.
eval "$(tail -c +@BODY_START@ "$0")"
exit 1
