#!/usr/bin/env bash
# kazukko --card and --export-csv, run with no display: the card's text read
# back from the PDF, the CSV parsed back, --help and --version, and every
# error path (one line on stderr, a non-zero exit, nothing changed).
# Usage: cli.sh APP_DIR RECORD_1_0_0 VERSION
set -euo pipefail
app="$1/kazukko"
fixture="$2"
version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export XDG_DATA_HOME="$work/data"
record="$XDG_DATA_HOME/kazukko/progress.sqlite"
# Over ssh or from cron: no display of any kind.
kazukko() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" "$@"; }

# An error: a non-zero exit and exactly one line on stderr.
expect_error() { # expect_error WHAT ARGS...
    local what="$1"; shift
    local status=0
    kazukko "$@" >"$work/out" 2>"$work/err" || status=$?
    ((status != 0)) || fail "$what: exit code 0"
    (($(wc -l <"$work/err") == 1)) || fail "$what: stderr is not one line: $(cat "$work/err")"
    grep -q '^kazukko: ' "$work/err" || fail "$what: $(cat "$work/err")"
}

py() { /usr/bin/python3 - "$@"; }

# --help and --version.
kazukko --help >"$work/help"
for option in --card --export-csv --child --help --version; do
    grep -q -- "$option" "$work/help" || fail "--help does not list $option"
done
[[ "$(kazukko --version)" == "kazukko $version" ]] || fail "--version says $(kazukko --version)"

# No record yet: the header row alone, and no record made by looking.
kazukko --export-csv "$work/empty.csv"
py "$work/empty.csv" <<'PY' || fail "the empty export"
import csv, sys
raw = open(sys.argv[1], "rb").read()
assert raw.startswith(b"\xef\xbb\xbf"), raw[:8]
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))
assert len(rows) == 1 and len(rows[0]) == 8, rows
PY
[[ ! -e "$record" ]] || fail "an export made a record"
expect_error "a card with no record" --card "$work/none.pdf"

# A record from 1.0.0: it is read (and brought up to date) as the program would.
mkdir -p "$(dirname "$record")"
cp "$fixture" "$record"
chmod u+w "$record"
kazukko --export-csv "$work/all.csv"
py "$work/all.csv" <<'PY' || fail "the export of the 1.0.0 record"
import csv, datetime, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))
header, body = rows[0], rows[1:]
assert len(body) == 19, len(body)
assert all(r[0] == "なまえなし" for r in body)
first = dict(zip(range(8), body[0]))
assert datetime.datetime.fromisoformat(first[1].replace("Z", "+00:00")).tzinfo is not None, first
assert (first[3], first[4], first[5], first[6]) == ("あがり", "1", "1", "せいかい"), first
assert float(first[7]) == 1.6, first
wrong = [r for r in body if r[6] == "まちがい"]
assert [(r[3], r[4], r[5]) for r in wrong] == [("ばらばら", "7", "6")], wrong
PY

# A second child, added beside the first: --child picks one.
py "$record" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO children (id, name) VALUES (2, 'はな')")
db.execute("INSERT INTO answers (round, round_started, at, i, j, mode, right, seconds, child) "
           "VALUES ('h', 1793700000000, 1793700002000, 3, 4, 'agari', 1, 2.5, 2)")
db.commit()
PY
kazukko --export-csv "$work/hana.csv" --child はな
py "$work/hana.csv" <<'PY' || fail "--child はな"
import csv, sys
body = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))[1:]
assert [(r[0], r[4], r[5]) for r in body] == [("はな", "3", "4")], body
PY
kazukko --export-csv - >"$work/stdout.csv"
(($(wc -l <"$work/stdout.csv") == 21)) || fail "the export to standard output"

# The card: the child's name and the nine 段, read back from the PDF.
kazukko --card "$work/card.pdf" --child なまえなし
pdftotext -layout "$work/card.pdf" "$work/card.txt"
grep -q "なまえなし" "$work/card.txt" || fail "the card does not name the child"
for dan in 1 2 3 4 5 6 7 8 9; do
    grep -q "${dan}のだん" "$work/card.txt" || fail "the card has no ${dan}のだん"
done
grep -q "22.5びょう" "$work/card.txt" || fail "the card lacks 1のだん's best time"
grep -q "めいじん" "$work/card.txt" && fail "a certificate without nine はなまる"
pages=$(pdfinfo "$work/card.pdf" | awk '/^Pages:/ { print $2 }')
size=$(pdfinfo "$work/card.pdf" | awk '/^Page size:/ { print $3 "x" $5 }')
[[ "$pages" == 1 && "$size" == 595x842 ]] ||
    fail "the card is $pages page(s) of $size pt, not one A4 page"
kazukko --card "$work/hana.pdf" --child はな
pdftotext "$work/hana.pdf" - | grep -q "はな" || fail "はな's card"

# Errors, each leaving the record as it was.
before=$(sha256sum "$record")
expect_error "an unknown child" --card "$work/x.pdf" --child じろう
expect_error "an unknown child for the CSV" --export-csv "$work/x.csv" --child じろう
expect_error "an unwritable CSV" --export-csv "$work/no/such/folder/x.csv"
expect_error "an unwritable card" --card "$work/no/such/folder/x.pdf" --child はな
expect_error "an option without its value" --card
expect_error "--child alone" --child はな
[[ ! -e "$work/x.pdf" && ! -e "$work/x.csv" ]] || fail "a failed command left a file"
[[ "$(sha256sum "$record")" == "$before" ]] || fail "an error changed the record"

# A record that cannot be read is left where it is, untouched.
printf 'not a record at all' >"$record"
before=$(sha256sum "$record")
expect_error "an unreadable record" --export-csv "$work/x.csv"
[[ "$(sha256sum "$record")" == "$before" ]] || fail "the unreadable record was changed"
(($(ls "$(dirname "$record")" | wc -l) == 1)) || fail "files appeared beside the record"

# A record from a newer version: not read.
rm -f "$record"
py "$record" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE future (x)")
db.execute("PRAGMA user_version = 99")
db.commit()
PY
expect_error "a record from a newer version" --export-csv "$work/x.csv"
grep -q "newer" "$work/err" || fail "the newer record's error: $(cat "$work/err")"
echo "1 passed, 0 failed"
