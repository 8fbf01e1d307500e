#!/bin/sh
# Fails on any #include "folder/..." that reaches outside what its folder's
# layer may use (the table in docs/architecture.md), and names each one.
# Usage: check-includes.sh SOURCE_DIR
cd "${1:-.}" || exit 2

# The folders each layer may include, its own folder always among them.
allowed() {
  case $1 in
    settings) echo "settings" ;;
    platform) echo "platform settings" ;;
    launch) echo "launch platform settings" ;;
    screen) echo "screen platform settings" ;;
    hangul) echo "hangul screen platform settings" ;;
    widgets) echo "widgets hangul screen platform settings" ;;
    formats) echo "formats hangul platform settings" ;;
    appcore) echo "appcore formats widgets hangul screen platform settings" ;;
    icons) echo "icons appcore formats widgets hangul screen platform settings" ;;
    dialer) echo "dialer appcore formats widgets hangul screen platform settings" ;;
    menu) echo "menu icons dialer appcore launch formats widgets hangul screen platform settings" ;;
    setup) echo "setup loaderpath formats hangul screen platform settings" ;;
    loaderpath) echo "loaderpath formats platform settings" ;;
    pathtool|loader) echo "$1 loaderpath platform settings" ;;
    commands) echo "commands formats platform settings" ;;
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
