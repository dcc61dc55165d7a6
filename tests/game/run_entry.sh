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
    # One line says the file is not there: no save-area refusal, no read
    # failure besides it.
    "$korvelt" -game missing.win -headless >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    [ "$(cat err.txt)" = "Unable to find game!!: $work/missing.win" ] || fail "not the one 'Unable to find game!!' line"
    ! grep -qE "not allowing|FAILED to load" out.txt || fail "more lines about the missing file"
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
help)
    # Every option the command line takes, one line each, listed here apart
    # from the program's table; -h prints the same; the game does not start.
    "$korvelt" --help >out.txt 2>err.txt || fail "exit code $?"
    head -n 1 out.txt | grep -q "^Usage: korvelt " || fail "no usage line"
    for option in -debug -trace -vmtrace -ext -noerrors -oldexec -noaudio -inawindow -minidump -fullminidump \
                  -outputdebugstring -minidumpdir -game -exit -dir -qvdebugpath -record -steam -software -intel \
                  -audiodebug -networkdebug -vanillaGFX -playback -output -debugoutput -headless -profiledump \
                  -sleepmargin -multivb -novb -compresstextures -manualvsync -nodirectinput -runTest; do
        [ "$(grep -cE "^  $option( |$)" out.txt)" -eq 1 ] || fail "$option is not on one line of its own"
    done
    [ "$(grep -c '^  -' out.txt)" -eq 37 ] || fail "not 35 options, --help and --version"
    ! grep -q "scheduler" out.txt || fail "the game started"
    "$korvelt" -game none.win -h >h.txt 2>&1 || fail "-h: exit code $?"
    cmp -s out.txt h.txt || fail "-h prints another text"
    [ ! -s err.txt ] || fail "standard error is not empty"
    ;;
no_arguments)
    # Started with nothing to play the program says how to give a game; with
    # data.win beside it, that game plays (and ends on SIGTERM).
    mkdir bin && cp "$korvelt" bin/
    bin/korvelt >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    head -n 1 out.txt | grep -q "^Usage: korvelt " || fail "no usage text"
    cmp -s out.txt <("$korvelt" --help) || fail "not the --help text"
    empty_container bin/data.win
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bin/korvelt >out.txt 2>err.txt </dev/null &
    runner=$!
    while kill -0 "$runner" 2>/dev/null && ! grep -qF "Entering main loop." out.txt; do sleep 0.05; done
    kill -TERM "$runner" 2>/dev/null
    wait "$runner"
    rc=$?
    [ "$rc" -eq 0 ] || fail "with data.win beside it: exit code $rc, expected 0"
    ! grep -q "Usage" out.txt || fail "with data.win beside it: the usage text"
    ;;
readme_example)
    # The README's ten-line example as a new user types it, the program's
    # folder standing for build/rel.
    readme="$(cd "$(dirname "$0")/../.." && pwd)/README.md"
    awk '/<!-- run by the test game.entry.readme_example/ { on = 1; next }
         on && /^    / { print substr($0, 5); next }
         on { exit }' "$readme" > example.sh
    [ "$(wc -l < example.sh)" -eq 10 ] || fail "the README's example is not ten lines"
    sed -i "s|build/rel/|$(dirname "$korvelt")/|g" example.sh
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KORVELT_SAVE_DIR="$work/save" bash example.sh >out.txt 2>err.txt \
        || fail "exit code $?"
    grep -qx "hello from my game" out.txt || fail "the game did not print its line"
    ;;
quiet_console)
    # A sound card that is not there (ALSA's card 99): the sound library's
    # own error lines stay off standard error; the fall-back is said once and
    # no mixer error follows it. With -debug the library's lines are on the
    # debug console.
    empty_container empty.win
    export SDL_AUDIODRIVER=alsa AUDIODEV=hw:99
    "$korvelt" -game empty.win -headless >out.txt 2>err.txt || fail "exit code $?"
    [ ! -s err.txt ] || fail "standard error is not empty"
    [ "$(grep -c "Could not initialize audio output device" out.txt)" -eq 1 ] || fail "no single fall-back line"
    ! grep -q "AL Error" out.txt || fail "a mixer error after the fall-back"
    ! grep -q "ALSA lib" out.txt || fail "ALSA's lines without -debug"
    if ldconfig -p 2>/dev/null | grep -q "libasound.so.2 "; then
        "$korvelt" -debug -game empty.win -headless >out.txt 2>err.txt || fail "-debug: exit code $?"
        [ ! -s err.txt ] || fail "-debug: standard error is not empty"
        grep -q "^ALSA lib .*99" out.txt || fail "-debug: ALSA's lines are not on the debug console"
    fi
    # No display to connect to (no X or Wayland, no runtime folder): the
    # window system's client library keeps its error off standard error too.
    mkdir game
    echo '{ "rooms": [ { "name": "rm_only", "creation": "end.asm" } ] }' > game/manifest.json
    printf 'call.i game_end, 0\npopz.v\n' > game/end.asm
    "$(dirname "$korvelt")/korvelt-pack" game game.win || fail "korvelt-pack failed"
    env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy \
        "$korvelt" -game game.win >out.txt 2>err.txt </dev/null || fail "no display: exit code $?"
    [ ! -s err.txt ] || fail "no display: standard error is not empty"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "PASS [$case_name]"
