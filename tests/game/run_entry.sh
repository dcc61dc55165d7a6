#!/usr/bin/env bash
# End-to-end runs of the program's entry: each case runs the built korvelt in
# a fresh folder and checks its exit code and output.
#   run_entry.sh <korvelt> <case>
set -u
korvelt="$1"
case_name="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL [$case_name]: $*"; echo "--- stdout"; cat out.txt 2>/dev/null; echo "--- stderr"; cat err.txt 2>/dev/null; exit 1; }
empty_container() { printf 'FORM\0\0\0\0' > "$1"; }

case "$case_name" in
missing_file)
    "$korvelt" -game missing.win -headless >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    grep -q "Unable to find game!!: $work/missing.win" err.txt || fail "no 'Unable to find game!!' message"
    ;;
no_game)
    "$korvelt" -headless >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    grep -q "No game data file" err.txt || fail "no message"
    ;;
progress_lines)
    empty_container empty.win
    "$korvelt" -game empty.win -headless -debugoutput log.txt >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    expected="Create Error Form|Get Resolution|Create Window|Init Graphics|IO Init|Process Messages|Splash!|Start Frame|Part Create Textures|Debug Init Remote Interface|VM Init|Create Load Form|Do The Work|PrepareGame()|Run_Start"
    got="$(grep -xE "$(echo "$expected" | sed 's/[()!]/\\&/g')" log.txt | paste -sd'|')"
    [ "$got" = "$expected" ] || fail "progress lines: $got"
    grep -qx "Setting scheduler resolution to 1" out.txt || fail "no scheduler line"
    grep -qx "Unsetting previous scheduler resolution of 1" out.txt || fail "no scheduler release line"
    ;;
options_ini)
    empty_container empty.win
    printf '[DEFAULT]\r\ndebugIP=10.0.0.7:7001\r\n' > options.ini
    "$korvelt" -game empty.win -headless >out.txt 2>err.txt || fail "exit code $?"
    grep -qx "debugIP=10.0.0.7 Port=7001" out.txt || fail "no debugIP line"
    ;;
exit_restart)
    empty_container first.win
    empty_container second.win
    "$korvelt" -game first.win -exit second.win -headless -debugoutput log.txt >out.txt 2>err.txt || fail "exit code $?"
    loads="$(grep '^TrovikLoadGame: ' log.txt | paste -sd'|')"
    [ "$loads" = "TrovikLoadGame: $work/first.win|TrovikLoadGame: $work/second.win" ] || fail "runs: $loads"
    ;;
at_sign_moves)
    empty_container empty.win
    echo x > "sub@file.txt"
    echo y > "@..@escape.txt"
    "$korvelt" -game empty.win -headless >out.txt 2>err.txt || fail "exit code $?"
    [ -f sub/file.txt ] || fail "sub@file.txt was not moved"
    [ -f "@..@escape.txt" ] || fail "@..@escape.txt was moved"
    ;;
not_a_data_file)
    # Each is refused at load with one line naming the file and what is
    # wrong, and exit code 1 (not an empty game that runs for ever).
    : > empty.win
    printf 'FOR' > short.win
    printf 'FORM\10\0\0\0GEN8' > cut.win
    printf 'FORM\0\0\0\0xx' > long.win
    printf 'MROF\0\0\0\0' > tag.win
    for file_case in "/etc/passwd|its first four bytes are not \"FORM\"" \
                     "empty.win|the file is empty" \
                     "short.win|the file is cut short: 3 bytes, less than a FORM header" \
                     "cut.win|its FORM size says 8 bytes follow the header, the file holds 4 (cut short)" \
                     "long.win|its FORM size says 0 bytes follow the header, the file holds 2" \
                     "tag.win|its first four bytes are not \"FORM\""; do
        file="${file_case%%|*}" what="${file_case#*|}"
        timeout 20 "$korvelt" -game "$file" >out.txt 2>err.txt </dev/null
        rc=$?
        [ "$rc" -eq 1 ] || fail "$file: exit code $rc, expected 1"
        full="$(readlink -f "$file")"
        grep -qxF "Not a game data file: $full ($what)" err.txt || fail "$file: no refusal line"
        [ "$(grep -c "Not a game data file" err.txt)" -eq 1 ] || fail "$file: more than one refusal line"
    done
    ;;
version)
    "$korvelt" --version >out.txt 2>err.txt || fail "exit code $?"
    grep -q "^korvelt " out.txt || fail "no banner"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "PASS [$case_name]"
