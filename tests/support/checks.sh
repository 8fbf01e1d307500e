# Checks for the shell tests, sourced: fail counts a failure with its line
# on standard error, expect compares an expected and an actual text. A test
# ends with: [ "$failures" -eq 0 ] || exit 1
failures=0

fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

expect() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
