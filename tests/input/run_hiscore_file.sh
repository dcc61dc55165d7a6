#!/usr/bin/env bash
# End-to-end runs of hiscore.dat through the program: the game
# (tests/games/highscore_table) prints the table as loaded, adds scores and
# prints it again; the table is written at shutdown.
#   run_hiscore_file.sh <korvelt> <korvelt-pack> <case>
# Cases: reload (a second run loads what the first saved), damaged (a file
# whose header claims more bytes than it has is ignored).
set -u
korvelt="$(readlink -f "$1")"
pack="$(readlink -f "$2")"
case_name="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
export KORVELT_SAVE_DIR="$work/save" XDG_DATA_HOME="$work/xdg" HOME="$work"
unset KORVELT_TEST_EVENTS
fail() { echo "FAIL [$case_name]: $*"; for f in out*.txt err*.txt; do [ -f "$f" ] && { echo "--- $f"; head -n 60 "$f"; }; done; exit 1; }
"$pack" "$here/../games/highscore_table" data.win 2>pack.txt || { cat pack.txt; fail "korvelt-pack failed"; }

run() {
    timeout --kill-after=5 30 "$korvelt" -game data.win >"$1" 2>"${1/out/err}" </dev/null
    local rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc"
}
# section OUT NAME: the ten lines after the line NAME.
section() { grep -A 10 -x "$2" "$1" | tail -n 10; }
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }
nobody_table() { for i in $(seq 1 10); do echo "0 <nobody> $i"; done; }

case "$case_name" in
reload)
    run out.txt
    file=save/hiscore.dat
    [ -f "$file" ] || fail "no hiscore.dat after the first run"
    size=$(stat -c %s "$file")
    # Five named records (16, 16, 20, 16, 16 bytes) and five "<nobody>" (16).
    [ "$size" -eq 172 ] || fail "hiscore.dat is $size bytes, expected 172"
    [ "$(head -c 4 "$file")" = HISC ] || fail "no HISC magic"
    [ "$(byte "$file" 4)$(byte "$file" 5)$(byte "$file" 6)$(byte "$file" 7)" = 172000 ] || fail "total length is not 172"
    # "sixty again": 11 bytes and one 0xF0 pad byte.
    [ "$(byte "$file" 55)" = 240 ] || fail "no 0xF0 padding after a name of 11 bytes"
    run out2.txt
    section out.txt added > first.txt
    section out2.txt loaded > second.txt
    cmp -s first.txt second.txt || { diff first.txt second.txt; fail "the second run did not load the saved table"; }
    ;;
damaged)
    mkdir -p save
    # A valid-looking table whose total length (1000) is beyond its size.
    { printf 'HISC\xe8\x03\x00\x00'; for i in $(seq 1 10); do printf '\x04\x00\x00\x00lost\x09\x00\x00\x00'; done; } > save/hiscore.dat
    run out.txt
    section out.txt loaded > loaded.txt
    nobody_table | cmp -s - loaded.txt || { cat loaded.txt; fail "the damaged file was loaded"; }
    ;;
*) fail "unknown case" ;;
esac
echo "PASS [hiscore $case_name]"
