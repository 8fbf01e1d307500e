#!/bin/sh
# Runs a fuzz target (its path, then libFuzzer's arguments) with a temporary
# folder of its own as TMPDIR, removed after it however it ends: a finding
# ends the target at once, before its own cleanup of its drive folder.
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-run.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
TMPDIR=$work "$@"
