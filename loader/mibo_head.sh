#!/usr/bin/env -S sh -c 'tail -c 21 "$0"|grep -qx "# mibo.com ends here"&&exec sh "$0" "$@";echo "mibo: $0 is damaged (cut short); install it again.">&2;exit 1'
# mibo.com, the loader. Line 1 runs it only when it ends whole, as here.
mibo_b=$(tail -c +@BODY_START@ "$0")
case $mibo_b in *'# mibo.com ends here') eval "$mibo_b" ;; esac
echo "mibo: $0 is damaged (cut short); install it again." >&2
exit 1
