#!/usr/bin/env bash
# cups_print.sh on a machine without cupsd: in CI (CI set) it fails, and
# elsewhere it ends with 77, which ctest shows as skipped; it never passes.
# The scheduler is hidden by an empty tmpfs over its folders in a mount
# namespace of this test alone (needs root, as the test suite has).
# Usage: cups_print_without_scheduler.sh BUILD_DIR
set -uo pipefail

build=${1:?build folder}
script="$(cd "$(dirname "$0")" && pwd)/cups_print.sh"
fail() { echo "cups_print_without_scheduler: $*" >&2; exit 1; }

# Runs cups_print.sh with cupsd out of sight; its exit code and output.
without_cupsd() {
  unshare --mount --propagation private -- bash -c '
    for folder in /usr/sbin /usr/local/sbin /sbin; do
      [ -d "$folder" ] && [ ! -L "$folder" ] && { mount -t tmpfs -o size=64k tmpfs "$folder" || exit 90; }
    done
    command -v cupsd >/dev/null && exit 91
    [ -x /usr/sbin/cupsd ] && exit 91
    exec bash "$0" "$1"' "$script" "$build" 2>&1
}

out=$(CI=true without_cupsd)
rc=$?
[ $rc -ne 90 ] && [ $rc -ne 91 ] || fail "cupsd could not be hidden ($rc): $out"
[ $rc -eq 1 ] || fail "in CI a missing cupsd ended with $rc, not 1: $out"
grep -q "cupsd is not installed" <<<"$out" || fail "the message does not name the missing cupsd: $out"

out=$(unset CI; without_cupsd)
rc=$?
[ $rc -eq 77 ] || fail "outside CI a missing cupsd ended with $rc, not 77 (skipped): $out"
echo "cups_print_without_scheduler: ok"
