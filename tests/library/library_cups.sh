#!/usr/bin/env bash
# The library on a CUPS printer of a private scheduler (started by
# tests/e2e/cups_print.sh --serve, stopped here by its pid): the printer's
# description and the default printer's entry, whose device address keeps
# no user name or password. Runs the "cups" group of the C test program.
#
#   library_cups.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
program=$build/tests/library/test_library_c
[ -x "$program" ] || { echo "library_cups: $program not found" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lumeck-library-cups.XXXXXX")
cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

served=$(bash "$here/../e2e/cups_print.sh" --serve "$work/cups") || {
  echo "library_cups: the scheduler did not start" >&2
  exit 1
}
export CUPS_SERVER=$(sed -n 's/^CUPS_SERVER=//p' <<<"$served")
cupsd_pid=$(sed -n 's/^cupsd pid \([0-9]*\);.*/\1/p' <<<"$served")
[ -n "$CUPS_SERVER" ] && [ -n "$cupsd_pid" ] || { echo "library_cups: $served" >&2; exit 1; }
PATH=$PATH:/usr/sbin
timeout 20 lpadmin -p lumeck-library -E -v "socket://someone:secret@127.0.0.1:9" \
  -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd || { echo "library_cups: lpadmin failed" >&2; exit 1; }
timeout 20 lpadmin -d lumeck-library || { echo "library_cups: lpadmin -d failed" >&2; exit 1; }

unset LUMECK_PRINTERS
HOME=$work LUMECK_LIBRARY_GROUP=cups timeout 120 "$program"
