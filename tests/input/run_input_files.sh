#!/usr/bin/env bash
# End-to-end runs of the program's input files: the "-record" file read back
# here byte by byte, "-playback" of it, and virtual keys from "options.ini".
# The game (games/keys_log) prints keyboard_key every frame and a line for
# each held, pressed and released A (65) and space (32); it ends after 12
# frames.
#   run_input_files.sh <korvelt> <korvelt-pack> <case>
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
"$pack" "$here/games/keys_log" data.win 2>pack.txt || { cat pack.txt; fail "korvelt-pack failed"; }

readonly block=5146
# run OUT [EVENTS] ARGS...: the game with the events file (or "-" for none).
run() {
    local out="$1" events="$2"
    shift 2
    if [ "$events" != - ]; then export KORVELT_TEST_EVENTS="$work/$events"; else unset KORVELT_TEST_EVENTS; fi
    timeout --kill-after=5 30 "$korvelt" -game data.win "$@" >"$out" 2>"${out/out/err}" </dev/null
    local rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc ($*)"
    # The game's own lines: from the main loop on, without the timing notes.
    sed -n '/^Entering main loop/,$p' "$out" | grep -E '^(f[0-9]+ |held |pressed |released )' >"${out%.txt}.game"
}
# byte FILE OFFSET: one byte of a file as a decimal number.
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }

# A held from frame 3 (the key arrives after frame 2 ends) to frame 5.
printf '2 keydown A\n5 keyup A\n' > keys.events
case "$case_name" in
record)
    run out.txt keys.events -record rec.bin
    size=$(stat -c %s rec.bin)
    [ "$size" -eq $((12 * block)) ] || fail "rec.bin is $size bytes, expected 12 x $block"
    # Key 65's held byte (4112 + 65) in each block, and keyboard_key (4108).
    held=""
    for f in $(seq 0 11); do held="$held$(byte rec.bin $((f * block + 4177)))"; done
    [ "$held" = "001110000000" ] || fail "held bytes of key 65 by frame: $held"
    [ "$(byte rec.bin $((3 * block + 4108)))" = 65 ] || fail "keyboard_key of frame 4 is not 65"
    [ "$(byte rec.bin $((3 * block + 4624 + 65)))" = 0 ] || fail "key 65 pressed again in frame 4"
    [ "$(byte rec.bin $((2 * block + 4624 + 65)))" = 1 ] || fail "key 65 not pressed in frame 3"
    ;;
playback)
    run out.txt keys.events -record rec.bin
    # The keyboard does nothing while playing back: the file drives the run.
    printf '3 keydown Space\n' > space.events
    run out2.txt space.events -playback rec.bin
    cmp -s out.game out2.game || { diff out.game out2.game; fail "the played-back run differs"; }
    grep -qx "pressed A" out2.game || fail "no A in the played-back run"
    ;;
playback_end)
    # A is never let go; only the first 4 blocks are played: from then on
    # the last block's held state stays.
    printf '2 keydown A\n' > hold.events
    run out.txt hold.events -record rec.bin
    head -c $((4 * block)) rec.bin > short.bin
    run out2.txt - -playback short.bin
    [ "$(grep -c '^held A$' out2.game)" -eq 10 ] || fail "A is not held from frame 3 to the end"
    [ "$(grep -c '^pressed A$' out2.game)" -eq 1 ] || fail "A pressed more than once"
    grep -qx "f12 key 65" out2.game || fail "keyboard_key lost after the end of the file"
    ;;
playback_missing)
    # A file that is not there: no input at all, live or played.
    run out.txt keys.events -playback nothing.bin
    grep -q "A" out.game && fail "input reached the game"
    [ ! -e nothing.bin ] || fail "playback made the file"
    ;;
options_keys)
    printf '[IO_VIRTUAL_BUTTONS]\r\nNUM_BUTTONS=2\r\n[IO_BUTTON_0]\r\nX=0\r\nY=0\r\nW=100\r\nH=100\r\nKEY=VK_SPACE\r\n' > options.ini
    printf '[IO_BUTTON_1]\r\nX=100\r\nY=0\r\nW=50\r\nH=50\r\nKEY=A\r\n' >> options.ini
    # Space pressed from frame 3 to 5, then A for one frame; a click on the
    # right edge of the A key (x = 150) misses.
    printf '2 buttondown 1 20 20\n5 buttonup 1 20 20\n7 buttondown 1 120 20\n8 buttonup 1 120 20\n' > touch.events
    printf '9 buttondown 1 150 20\n10 buttonup 1 150 20\n' >> touch.events
    run out.txt touch.events
    expected="f1 key 0|f2 key 0|held space|pressed space|f3 key 0|held space|f4 key 0|held space|f5 key 0|released space|f6 key 0|f7 key 0|held A|pressed A|f8 key 0|released A|f9 key 0|f10 key 0|f11 key 0|f12 key 0"
    got="$(paste -sd'|' out.game)"
    [ "$got" = "$expected" ] || fail "virtual keys: $got"
    ;;
*) fail "unknown case" ;;
esac
echo "PASS [$case_name]"
