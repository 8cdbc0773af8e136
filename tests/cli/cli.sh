#!/usr/bin/env bash
# kazukko --card and --export-csv, run with no display: the card's text read
# back from the PDF, the CSV parsed back and read by LibreOffice, --help in
# the user's language and --version, a record from 1.0.0 read without being
# changed, and every error path (one line on stderr, exit 1, nothing
# changed), wrong options with a display too, where no window may open.
# Usage: cli.sh APP_DIR RECORD_1_0_0 VERSION
set -euo pipefail
app="$1/kazukko"
fixture="$2"
version="$3"
work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../common/desktop.sh"
desktop_init "$work"
cleanup() {
    set +e # end everything, whatever is already gone
    desktop_cleanup
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_DATA_HOME="$work/data"
record="$XDG_DATA_HOME/kazukko/progress.sqlite"
# Over ssh or from cron: no display of any kind.
kazukko() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" "$@"; }

# An error: exit code 1 and exactly one line on stderr.
expect_error() { # expect_error WHAT ARGS...
    local what="$1"; shift
    local status=0
    kazukko "$@" >"$work/out" 2>"$work/err" || status=$?
    ((status == 1)) || fail "$what: exit code $status"
    (($(wc -l <"$work/err") == 1)) || fail "$what: stderr is not one line: $(cat "$work/err")"
    grep -q '^kazukko: ' "$work/err" || fail "$what: $(cat "$work/err")"
}

py() { /usr/bin/python3 - "$@"; }

# --help in the user's language, and --version.
LANG=C kazukko --help >"$work/help"
grep -q '^Usage: kazukko' "$work/help" || fail "--help in English: $(head -1 "$work/help")"
for option in --card --export-csv --child --help --version; do
    grep -q -- "$option" "$work/help" || fail "--help does not list $option"
done
LANG=ja_JP.UTF-8 kazukko --help >"$work/help-ja"
grep -q '^使い方: kazukko' "$work/help-ja" || fail "--help in Japanese: $(head -1 "$work/help-ja")"
grep -q 'このヘルプを表示' "$work/help-ja" || fail "the Japanese help is not all Japanese"
[[ "$(kazukko --version)" == "kazukko $version" ]] || fail "--version says $(kazukko --version)"

# Options and arguments the program does not know: one line and exit 1,
# never the window, with no display and with one.
wrong_options=("--bogus" "stray" "-x" "--card" "-platform")
for args in "${wrong_options[@]}"; do
    expect_error "kazukko $args without a display" $args
done
start_xvfb
for args in "${wrong_options[@]}"; do
    status=0
    timeout 10 "$app" $args >"$work/out" 2>"$work/err" || status=$?
    ((status == 1)) || fail "kazukko $args with a display: exit code $status"
    (($(wc -l <"$work/err") == 1)) || fail "kazukko $args with a display: $(cat "$work/err")"
    [[ -z "$(xdotool search --name 'かずっこ' 2>/dev/null)" ]] ||
        fail "kazukko $args opened a window"
done
desktop_cleanup

# No record yet: the header row alone, and no record made by looking.
kazukko --export-csv "$work/empty.csv"
py "$work/empty.csv" <<'PY' || fail "the empty export"
import csv, sys
raw = open(sys.argv[1], "rb").read()
assert raw.startswith(b"\xef\xbb\xbf"), raw[:8]
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))
assert len(rows) == 1 and len(rows[0]) == 9, rows
PY
[[ ! -e "$record" ]] || fail "an export made a record"
expect_error "a card with no record" --card "$work/none.pdf"

# A record from 1.0.0: read as it is, and left byte for byte.
mkdir -p "$(dirname "$record")"
cp "$fixture" "$record"
chmod u+w "$record"
before=$(sha256sum "$record")
kazukko --export-csv "$work/all.csv"
kazukko --card "$work/old.pdf"
[[ "$(sha256sum "$record")" == "$before" ]] || fail "reading the 1.0.0 record changed it"
(($(ls "$(dirname "$record")" | wc -l) == 1)) || fail "reading the 1.0.0 record left files beside it"
py "$record" <<'PY' || fail "the 1.0.0 record is no longer one"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("PRAGMA user_version").fetchone()[0] == 1
tables = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
assert tables == {"answers"}, tables
PY
pdftotext "$work/old.pdf" - | grep -q "なまえなし" || fail "the card of the 1.0.0 record"
py "$work/all.csv" <<'PY' || fail "the export of the 1.0.0 record"
import csv, datetime, re, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))
header, body = rows[0], rows[1:]
assert header[1:4] == ["日時", "UTCとの差", "ラウンド"], header
assert len(body) == 19, len(body)
assert all(r[0] == "なまえなし" for r in body)
first = body[0]
datetime.datetime.strptime(first[1], "%Y-%m-%d %H:%M:%S")
assert re.fullmatch(r"UTC[+-]\d\d:\d\d", first[2]), first
assert (first[3], first[4], first[5], first[6], first[7]) == ("1", "あがり", "1", "1", "せいかい"), first
assert float(first[8]) == 1.6, first
assert sorted({int(r[3]) for r in body}) == list(range(1, max(int(r[3]) for r in body) + 1))
wrong = [r for r in body if r[7] == "まちがい"]
assert [(r[4], r[5], r[6]) for r in wrong] == [("ばらばら", "7", "6")], wrong
PY

# A spreadsheet set to Japanese reads the date and time as one, the offset
# as text beside it.
HOME="$work/office" timeout 120 soffice --headless --norestore \
    --infilter="CSV:44,34,76,1,,1041" --convert-to fods --outdir "$work" "$work/all.csv" \
    >"$work/soffice.log" 2>&1 || fail "LibreOffice could not read the CSV: $(tail -3 "$work/soffice.log")"
py "$work/all.fods" "$work/all.csv" <<'PY' || fail "LibreOffice's reading of the CSV"
import csv, sys
import xml.etree.ElementTree as ET
ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0"}
value_type = "{%s}value-type" % ns["office"]
row = ET.parse(sys.argv[1]).getroot().findall(".//table:table-row", ns)[1]
cells = row.findall("table:table-cell", ns)
when, offset = cells[1], cells[2]
first = list(csv.reader(open(sys.argv[2], encoding="utf-8-sig", newline="")))[1]
assert when.get(value_type) == "date", when.attrib
assert when.get("{%s}date-value" % ns["office"]) == first[1].replace(" ", "T"), when.attrib
assert offset.get(value_type) == "string", offset.attrib
PY

# The same answers in a record of this version, and a second child beside
# the first: --child picks one.
rm -f "$record"
py "$fixture" "$record" <<'PY'
import sqlite3, sys
old, new = sqlite3.connect(sys.argv[1]), sqlite3.connect(sys.argv[2])
new.executescript("""
CREATE TABLE children (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE);
CREATE TABLE answers (id INTEGER PRIMARY KEY, round TEXT NOT NULL, round_started INTEGER NOT NULL,
    at INTEGER NOT NULL, i INTEGER NOT NULL, j INTEGER NOT NULL, mode TEXT NOT NULL,
    right INTEGER NOT NULL, seconds REAL NOT NULL, child INTEGER NOT NULL DEFAULT 1);
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
PRAGMA user_version = 2;
""")
new.execute("INSERT INTO children (id, name) VALUES (1, 'なまえなし'), (2, 'はな')")
columns = "round, round_started, at, i, j, mode, right, seconds"
for r in old.execute(f"SELECT {columns} FROM answers ORDER BY id"):
    new.execute(f"INSERT INTO answers ({columns}, child) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)", r)
new.execute("INSERT INTO answers (round, round_started, at, i, j, mode, right, seconds, child) "
            "VALUES ('h', 1793700000000, 1793700002000, 3, 4, 'agari', 1, 2.5, 2)")
new.commit()
PY
kazukko --export-csv "$work/hana.csv" --child はな
py "$work/hana.csv" <<'PY' || fail "--child はな"
import csv, sys
body = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))[1:]
assert [(r[0], r[3], r[5], r[6]) for r in body] == [("はな", "1", "3", "4")], body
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
expect_error "an option not ours" --export-csv "$work/x.csv" --bogus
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
