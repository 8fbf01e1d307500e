#!/bin/sh
# Fails on any #include "folder/..." that reaches outside what its folder's
# layer may use (the table in docs/architecture.md), in the sources and in
# the test tree, and names each one. Usage: check-includes.sh SOURCE_DIR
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
    tools|bench|fuzz) echo "*" ;;
    *) echo "" ;;
  esac
}

# tests/FOLDER tests the source folder of its name and may include what that
# folder may, its own test folder and the helpers every test shares: the
# support folder, the real Menu program's runner, the Johab literals and the
# text kit's reset between cases. The folders that run whole programs, and
# the support folder they share, may include what the Menu program may.
test_allowed() {
  shared="tests/support tests/menu/menu_run.h hangul/johab_text.h widgets/text_kit.h tests/$1"
  case $1 in
    support) echo "tests/support $(allowed menu)" ;;
    crash|soak|window|install|layers) echo "$(allowed menu) $shared" ;;
    *)
      base=$(allowed "$1")
      if [ -n "$base" ] && [ "$base" != "*" ]; then echo "$base $shared"; fi ;;
  esac
}

status=0
for file in $(find . -path ./build -prune -o -path './build-*' -prune -o \
                -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print); do
  file=${file#./}
  folder=${file%%/*}
  [ "$folder" = "$file" ] && continue  # a file at the top level
  if [ "$folder" = tests ]; then
    rest=${file#tests/}
    [ "$rest" = "${rest%%/*}" ] && continue  # a file at the top of the test tree
    folder=tests/${rest%%/*}
    permitted=$(test_allowed "${rest%%/*}")
    if [ -z "$permitted" ]; then
      echo "$file: the test folder $folder is named after no folder of docs/architecture.md" >&2
      status=1
      continue
    fi
  else
    permitted=$(allowed "$folder")
    if [ -z "$permitted" ]; then
      echo "$file: the folder $folder has no layer in docs/architecture.md" >&2
      status=1
      continue
    fi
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
