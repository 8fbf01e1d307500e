#!/bin/sh
# Remakes docs/dialer.png from a build (default build/): the Menu program on
# the package's files opens the dialer, four names are registered by typing
# them (two-set keys), and the first step of a dial marks row 2.
# Usage: tests/dialer/update-docs-snapshot.sh [BUILD_DIR]
set -e
. "$(dirname "$0")/../support/docs_snapshots.sh"

register() {  # name keys, number
  printf 'key Enter\ntype %s\nkey Enter\ntype %s\nkey Enter\n' "$1" "$2"
}
{
  printf 'key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n'  # 전 화
  printf 'key Tab\nkey Tab\nkey Right\n'                                 # to 등록
  register rlacjftn 02-555-1234      # 김철수
  register dldudgml 031-777-0101     # 이영희
  register qkrwltjd 010-2345-6789    # 박지성
  register ghdrlfehd 9,02-123-4567   # 홍길동
  printf 'key Tab\nkey Down\nkey Enter\nsnap dialer.png\nkey Esc\n'
  printf 'key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey y\n'
} >"$work/script.txt"
run_menu "$build/package/demo/mibo.def"
cp "$work/dialer.png" "$root/docs/dialer.png"
echo "docs/dialer.png remade from $build"
