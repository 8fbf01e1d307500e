#!/bin/sh
# Fails on any #include "folder/..." that reaches outside what its folder's
# layer may use (the table in docs/architecture.md), and names each one.
# Usage: check-includes.sh SOURCE_DIR
cd "${1:-.}" || exit 2

# The folders each layer may include, its own folder always among them.
allowed() {
  case $1 in
    platform) echo "platform" ;;
    hangul) echo "hangul platform" ;;
    formats) echo "formats hangul platform" ;;
    appcore) echo "appcore formats hangul platform" ;;
    icons) echo "icons appcore formats hangul platform" ;;
    dialer) echo "dialer appcore formats hangul platform" ;;
    menu) echo "menu icons dialer appcore formats hangul platform" ;;
    setup) echo "setup formats hangul platform" ;;
    pathtool|loader) echo "$1 setup/loader_record.h platform" ;;
    commands) echo "commands formats platform" ;;
    tools|bench|tests|fuzz) echo "*" ;;
    *) echo "" ;;
  esac
}

status=0
for file in $(find . -path ./build -prune -o -path './build-*' -prune -o \
                -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print); do
  file=${file#./}
  folder=${file%%/*}
  [ "$folder" = "$file" ] && continue  # a file at the top level
  permitted=$(allowed "$folder")
  if [ -z "$permitted" ]; then
    echo "$file: the folder $folder has no layer in docs/architecture.md" >&2
    status=1
    continue
  fi
  [ "$permitted" = "*" ] && continue
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]*/' "$file" |
    sed 's/^\([0-9]*\):.*"\([^"]*\)".*/\1 \2/' |
    while read -r line target; do
      ok=0
      for entry in $permitted; do
        case $target in
          "$entry" | "$entry"/*) ok=1 ;;
        esac
      done
      if [ $ok = 0 ]; then
        echo "$file:$line: $folder may not include $target" >&2
        echo bad
      fi
    done | grep -q bad && status=1
done
exit $status
