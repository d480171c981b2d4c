#!/usr/bin/env bash
# Prints jobs through the CUPS backend on a private scheduler and checks
# what the scheduler received: the jobs' documents and options, and the
# output file of the queue. The scheduler runs on a free loopback port in a
# temporary folder with its own configuration and is stopped by its pid.
# The jobs come from the cases of the program test_cups_backend; every one
# of its cases must run and pass.
#
#   cups_print.sh BUILD_DIR           run the check
#   cups_print.sh --serve DIR         start the scheduler only and print
#                                     CUPS_SERVER (for trying things by hand)
#
# Without cupsd the check cannot run: a failure in CI (CI set), otherwise
# exit code 77, which ctest shows as skipped.
set -uo pipefail

die() { echo "cups_print: $*" >&2; exit 1; }

cupsd_bin=$(command -v cupsd || true)
[ -n "$cupsd_bin" ] || [ ! -x /usr/sbin/cupsd ] || cupsd_bin=/usr/sbin/cupsd
if [ -z "$cupsd_bin" ]; then
  [ -n "${CI:-}" ] && die "cupsd is not installed (package cups)"
  echo "cups_print: skipped: cupsd is not installed"
  exit 77
fi
PATH=$PATH:/usr/sbin
for tool in lpadmin lpstat ipptool; do
  command -v "$tool" >/dev/null || die "$tool is missing (cups-client, cups-ipp-utils)"
done
for tool in pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || die "$tool is missing (poppler-utils)"
done
# Every client call is bounded, so that a stuck scheduler cannot hang the run.
lpstat_bin=$(command -v lpstat) lpadmin_bin=$(command -v lpadmin) ipptool_bin=$(command -v ipptool)
lpstat() { timeout 20 "$lpstat_bin" "$@"; }
lpadmin() { timeout 20 "$lpadmin_bin" "$@"; }
ipptool() { timeout 20 "$ipptool_bin" "$@"; }

serve_only=""
if [ "${1:-}" = "--serve" ]; then
  serve_only=1
  work=${2:?folder}
  mkdir -p "$work"
else
  build=${1:?build folder}
  test_program=$build/tests/test_cups_backend
  [ -x "$test_program" ] || test_program=$(find "$build" -name test_cups_backend -type f -perm -u+x | head -n1)
  [ -n "$test_program" ] && [ -x "$test_program" ] || die "test_cups_backend not found under $build"
  work=$(mktemp -d "${TMPDIR:-/tmp}/lumeck-cups.XXXXXX")
fi

ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -f "$ppd" ] || die "$ppd is missing (cups-filters)"

cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ] && [ -z "$serve_only" ]; then
    kill "$cupsd_pid" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  [ -n "$serve_only" ] || rm -rf "$work"
}
trap cleanup EXIT

# A free loopback port: ask the kernel for one.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()' 2>/dev/null) ||
  port=$(( 20000 + RANDOM % 20000 ))

mkdir -p "$work"/{spool,cache,state,tmp,log,ppd,home}
# As root the scheduler runs its jobs as lp; otherwise as the caller.
run_user=$(id -un)
if [ "$(id -u)" -eq 0 ] && id lp >/dev/null 2>&1; then run_user=lp; fi
run_group=$(id -gn "$run_user")
cat >"$work/cups-files.conf" <<CONF
User $run_user
Group $run_group
FileDevice Yes
ServerRoot $work
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
cat >"$work/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel info
DefaultAuthType None
Browsing No
PreserveJobHistory Yes
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  JobPrivateValues none
  <Limit All>
    Order allow,deny
    Allow 127.0.0.1
  </Limit>
</Policy>
CONF
out=$work/out.pdf
: >"$out"
chown -R "$run_user:$run_group" "$work" 2>/dev/null
chmod 0755 "$work"
chmod 0666 "$out"

"$cupsd_bin" -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/log/cupsd.out" 2>&1 </dev/null &
cupsd_pid=$!
export CUPS_SERVER=127.0.0.1:$port
ready=""
for _ in $(seq 1 100); do
  kill -0 "$cupsd_pid" 2>/dev/null || break
  if lpstat -r 2>/dev/null | grep -q "is running"; then ready=1; break; fi
  sleep 0.1
done
[ -n "$ready" ] || { cat "$work/log/error_log" 2>/dev/null >&2; die "the scheduler did not start"; }

lpadmin -p lumeck-e2e -E -v "file://$out" -P "$ppd" 2>/dev/null || die "lpadmin failed"
# A second queue whose PPD has paper trays.
trays_ppd=$work/trays.ppd
cat "$ppd" >"$trays_ppd"
cat >>"$trays_ppd" <<'PPD'
*OpenUI *InputSlot/Media Source: PickOne
*OrderDependency: 10 AnySetup *InputSlot
*DefaultInputSlot: Auto
*InputSlot Auto/Automatic: ""
*InputSlot Upper/Upper Tray: ""
*InputSlot Lower/Lower Tray: ""
*InputSlot Manual/Manual Feed: ""
*CloseUI: *InputSlot
PPD
trays_out=$work/trays.pdf
: >"$trays_out"
chmod 0666 "$trays_out"
lpadmin -p lumeck-e2e-trays -E -v "file://$trays_out" -P "$trays_ppd" 2>/dev/null || die "lpadmin failed"

if [ -n "$serve_only" ]; then
  echo "CUPS_SERVER=$CUPS_SERVER"
  echo "cupsd pid $cupsd_pid; stop it with: kill $cupsd_pid"
  trap - EXIT
  exit 0
fi

# The test program prints through the backend. HOME keeps any user default
# it writes inside the temporary folder. Every case it lists must pass in
# one of the runs below.
all_cases=$(timeout 60 "$test_program" --gtest_list_tests 2>/dev/null |
  awk '/^[^ ]/ { suite = $1 } /^  [^ ]/ { print suite $1 }')
[ -n "$all_cases" ] || die "test_cups_backend lists no cases"
passed_cases=""
run_cases() {
  local filter=$1 log=$work/run-$2.txt
  HOME=$work/home LUMECK_CUPS_E2E=1 LUMECK_CUPS_PRINTER=lumeck-e2e \
    timeout 120 "$test_program" --gtest_filter="$filter" >"$log" 2>&1
  local rc=$?
  cat "$log"
  [ $rc -eq 0 ] || die "the test program failed ($rc)"
  grep -q "SKIPPED" "$log" && die "the CUPS test cases were skipped"
  local ran
  ran=$(sed -n 's/^\[       OK \] \([A-Za-z0-9_.]*\) .*/\1/p' "$log" | tr '\n' ' ')
  [ -n "$ran" ] || die "no case ran for $filter"
  passed_cases="$passed_cases $ran"
  # Wait (bounded) until no job is pending any more.
  for _ in $(seq 1 300); do
    [ -z "$(lpstat -o 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  lpstat -l -o
  die "jobs still pending"
}

# First the job with copies 2 and duplex, alone, so that the queue's output
# file is its output: two pages, twice.
run_cases 'CupsBackend.PrintsAJobWithCopiesAndDuplex' copies
[ -s "$out" ] || { cat "$work/log/error_log" >&2; die "the queue's output file is empty"; }
echo "output file: $(stat -c %s "$out") bytes"
pages=$(pdfinfo "$out" 2>/dev/null | sed -n 's/^Pages: *//p')
[ "$pages" = 4 ] || die "the output holds ${pages:-no} pages, not 2 copies of 2"
pdftotext "$out" - 2>/dev/null | grep -q "Second page, landscape" || die "the job's text is not in the output"

# A two-sided job with raw data: its three pages reach the printer as one
# document (one PDF, one printer job in the queue's PJL), so page 2 prints
# on the back of page 1; the raw data of the first page comes before it,
# the rest after it.
run_cases 'CupsBackend.DuplexJobWithRawDataKeepsItsSheets' duplex-raw
pdf_starts=$(grep -abo '%PDF-' "$out" | cut -d: -f1)
[ "$(echo "$pdf_starts" | wc -w)" = 1 ] ||
  die "the two-sided job reached the printer as $(echo "$pdf_starts" | wc -w) PDF documents, not one"
[ "$(grep -ac '^@PJL JOB' "$out")" = 1 ] || die "the two-sided job reached the printer as more than one job"
pdf_end=$(grep -abo '%%EOF' "$out" | tail -n1 | cut -d: -f1)
tail -c +$((pdf_starts + 1)) "$out" | head -c $((pdf_end + 5 - pdf_starts)) >"$work/duplex.pdf"
pages=$(pdfinfo "$work/duplex.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
[ "$pages" = 3 ] || die "the two-sided job's document holds ${pages:-no} pages, not 3"
[ "$(pdftotext "$work/duplex.pdf" - 2>/dev/null | grep -a Sheet | tr '\f' '|' | tr -s '\n' '|')" = \
  "Sheet one front|Sheet one back|Sheet two front|" ] || die "the two-sided job's pages are not in order"
[ "$(head -c 6 "$out")" = "@first" ] || die "the first page's raw data does not come before the document"
[ "$(tail -c 19 "$out")" = "@second@third@third" ] || die "the later raw data does not follow the document"

# Then the other cases: caps, raw data between the PDF documents, a bin, an
# aborted job, the user's default.
run_cases 'CupsBackend*-CupsBackend.PrintsAJobWithCopiesAndDuplex:CupsBackend.DuplexJobWithRawDataKeepsItsSheets' others
head -c 2 "$out" | od -An -c | grep -q '033   E' || die "the raw data does not open the raw job's output"
[ "$(tail -c 5 "$out")" = again ] || die "the raw data after the last page does not close the output"

echo "jobs of the queue:"
lpstat -l -W completed -o lumeck-e2e

# Every job that reached the scheduler ran to its end (the aborted one
# never reached it), and the copies job kept its options.
copies_job="" duplex_job=""
for job_id in $(lpstat -W completed -o lumeck-e2e | awk '{print $1}'); do
  attrs=$(ipptool -tv "ipp://127.0.0.1:$port/jobs/${job_id##*-}" /usr/share/cups/ipptool/get-job-attributes.test 2>&1)
  name=$(echo "$attrs" | sed -n 's/^ *job-name (nameWithoutLanguage) = //p' | head -n1)
  state=$(echo "$attrs" | sed -n 's/^ *job-state (enum) = //p' | head -n1)
  echo "$job_id: $name: $state"
  [ "$state" = completed ] || { cat "$work/log/error_log" >&2; die "job $job_id ($name) ended $state"; }
  [ "$name" = "Lumeck e2e aborted" ] && die "the aborted job reached the scheduler"
  if [ "$name" = "Lumeck e2e duplex raw" ]; then
    duplex_job=$job_id
    echo "$attrs" | grep -E " (sides|document-format-supplied) "
    echo "$attrs" | grep -Eq "^ *sides \(keyword\) = two-sided-long-edge$" ||
      die "the two-sided job did not carry sides=two-sided-long-edge"
    formats=$(echo "$attrs" | sed -n 's/^ *document-format-supplied (mimeMediaType) = //p' | tr '\n' ' ')
    [ "$formats" = "application/vnd.cups-raw application/pdf application/vnd.cups-raw " ] ||
      die "the two-sided job's documents are $formats, not raw data, one PDF, raw data"
  fi
  if [ "$name" = "Lumeck e2e copies" ]; then
    copies_job=$job_id
    echo "$attrs" | grep -E " (copies|sides|multiple-document-handling|media|document-format) "
    echo "$attrs" | grep -Eq "^ *copies \(integer\) = 2$" || die "the job did not carry copies=2"
    echo "$attrs" | grep -Eq "^ *sides \(keyword\) = two-sided-long-edge$" ||
      die "the job did not carry sides=two-sided-long-edge"
  fi
done
[ -n "$copies_job" ] || die "the copies job is not among the completed jobs"
[ -n "${duplex_job:-}" ] || die "the two-sided job is not among the completed jobs"

# The bin of the tray job reached the scheduler as the PPD's InputSlot.
tray_job=$(lpstat -W completed -o lumeck-e2e-trays | awk '{print $1}' | head -n1)
[ -n "$tray_job" ] || die "no completed job on the queue with trays"
attrs=$(ipptool -tv "ipp://127.0.0.1:$port/jobs/${tray_job##*-}" /usr/share/cups/ipptool/get-job-attributes.test 2>&1)
echo "$attrs" | grep -E " InputSlot "
echo "$attrs" | grep -Eq "^ *InputSlot \([a-zA-Z]+\) = Lower$" || die "the tray job did not carry InputSlot=Lower"
for case_name in $all_cases; do
  case " $passed_cases " in
    *" $case_name "*) ;;
    *) die "the case $case_name did not run" ;;
  esac
done
echo "cups_print: ok"
