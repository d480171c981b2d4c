#!/usr/bin/env bash
# Golden reports: every folder of tests/golden holds a whole report
# (report.txt, with the data files it names) and what printing it gives:
# the tickets of its print jobs (expected.ticket) and the text of the jobs'
# PDFs as `pdftotext -layout` lays it out (expected.txt). The built viewer
# Morvane prints each report on the virtual printer of
# tests/golden/printers.ini; what it printed is compared with the expected
# files, and a difference is shown and fails the test.
#
# Usage: golden.sh BUILD_DIR [NAME...]
#   NAME...          only these folders of tests/golden (default: all)
#   GOLDEN_UPDATE=1  writes what was printed as the new expected files
#                    instead of comparing them; review `git diff tests/golden`
#                    before committing, e.g.
#                    GOLDEN_UPDATE=1 tests/e2e/golden.sh build
#
# A new golden report is a new folder with its report.txt (and the data files
# it reads, named relative to the folder); GOLDEN_UPDATE=1 with its name
# writes its expected files.
#
# A folder that also holds a file "render" (a resolution in dots per inch)
# pins the shapes as well: every page of every job is rendered by poppler at
# that resolution without antialiasing and written one character a dot
# (expected.render): "#" for the darkest dots, "*" and "+" (down to silver)
# for lighter ones, "." for white.
#
# Each job stands in both files under a line "== job <folder>/<number>", in
# the order the jobs were written. The work folder's path is written as
# "<work>" wherever it shows.
set -euo pipefail

build=${1:?build folder}
shift
morvane="$(cd "$build" && pwd)/viewer/Morvane"
golden="$(cd "$(dirname "${BASH_SOURCE[0]}")/../golden" && pwd)"
[ -x "$morvane" ] || { echo "no viewer at $morvane" >&2; exit 1; }
for tool in pdftotext pdftoppm od awk timeout diff; do
  command -v "$tool" > /dev/null || { echo "golden: $tool is missing" >&2; exit 1; }
done

# Writes a grey map (PGM, as pdftoppm makes it) one character a dot.
ascii_render() {
  local file=$1 magic size depth w h
  { read -r magic; read -r size; read -r depth; } < "$file"
  read -r w h <<< "$size"
  tail -c $((w * h)) "$file" | od -An -v -tu1 -w"$w" |
    awk '{ s = ""; for (i = 1; i <= NF; i++) s = s ($i < 64 ? "#" : $i < 128 ? "*" : $i < 224 ? "+" : "."); print s }'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LUMECK_HEADLESS=1

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in "$golden"/*/; do names+=("$(basename "$dir")"); done
fi

failures=0
for name in "${names[@]}"; do
  src="$golden/$name"
  [ -f "$src/report.txt" ] || { echo "FAIL: $name: no $src/report.txt" >&2; failures=$((failures + 1)); continue; }
  run="$work/$name"
  mkdir -p "$run"
  # The report and its data files, without the expected ones; the printer's
  # output folder lies next to the INI.
  (cd "$src" && find . -maxdepth 1 -type f ! -name 'expected.*' -exec cp {} "$run/" \;)
  cp "$golden/printers.ini" "$run/printers.ini"
  status=0
  (cd "$run" && LUMECK_PRINTERS="$run/printers.ini" timeout 120 "$morvane" report.txt \
     > "$run/stdout" 2> "$run/stderr") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $name: the viewer ended with $status" >&2
    cat "$run/stderr" >&2
    failures=$((failures + 1))
    continue
  fi

  kinds=(ticket txt)
  [ -f "$src/render" ] && kinds+=(render)
  for kind in "${kinds[@]}"; do : > "$work/$name.$kind"; done
  while IFS= read -r ticket; do
    job=${ticket%.ticket}
    echo "== job $job" >> "$work/$name.ticket"
    sed "s|$run|<work>|g" "$run/$ticket" >> "$work/$name.ticket"
    echo "== job $job" >> "$work/$name.txt"
    pdftotext -layout "$run/$job.pdf" - >> "$work/$name.txt"
    if [ -f "$src/render" ]; then
      rm -rf "$work/pages" && mkdir "$work/pages"
      pdftoppm -r "$(cat "$src/render")" -gray -aa no -aaVector no "$run/$job.pdf" "$work/pages/page"
      page=0
      while IFS= read -r pgm; do
        page=$((page + 1))
        echo "== job $job page $page" >> "$work/$name.render"
        ascii_render "$pgm" >> "$work/$name.render"
      done < <(find "$work/pages" -name '*.pgm' | sort)
    fi
  done < <(cd "$run" && find . -name '*.ticket' -printf '%P\n' | sort)

  if [ -n "${GOLDEN_UPDATE:-}" ]; then
    for kind in "${kinds[@]}"; do cp "$work/$name.$kind" "$src/expected.$kind"; done
    echo "golden: $name: expected files written"
    continue
  fi
  for kind in "${kinds[@]}"; do
    if [ ! -f "$src/expected.$kind" ]; then
      echo "FAIL: $name: no expected.$kind (GOLDEN_UPDATE=1 writes it)" >&2
      failures=$((failures + 1))
    elif ! diff -u --label "$name/expected.$kind" --label "$name/printed.$kind" \
           "$src/expected.$kind" "$work/$name.$kind" >&2; then
      echo "FAIL: $name: the printed $kind differs from expected.$kind" >&2
      failures=$((failures + 1))
    fi
  done
done

if [ "$failures" -gt 0 ]; then
  echo "$failures golden check(s) failed" >&2
  exit 1
fi
echo "golden reports: ${#names[@]} checked"
