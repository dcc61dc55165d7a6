#!/usr/bin/env bash
# scripts/check-layers on small source trees: each case plants one include
# line in one file and says whether the check must pass, and for a failure
# which file and line it must name.
#
#   run_check_layers.sh <repository folder>
set -u
repo="$1"
check="$repo/scripts/check-layers"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# file | planted line | expected: "pass" or the "src/<file>:<line>" the report names
cases=(
  "vm/interpreter.cpp|#include \"game/instance.h\"|src/vm/interpreter.cpp:3"
  "objmodel/std_math.cpp|#include \"data/json_convert.h\"|src/objmodel/std_math.cpp:3"
  "vm/opcodes.h|#include <room/room.h>|src/vm/opcodes.h:3"
  "vm/interpreter.cpp|#include \"objmodel/object_model.h\"|pass"
  "objmodel/std_math.cpp|#include \"vm/value_text.h\"|pass"
  "vm/interpreter.cpp|#include \"core/value.h\"|pass"
  "vm/interpreter.cpp|#include \"platform/thread.h\"|pass"
  "vm/interpreter.cpp|#include <vector>|pass"
  "vm/interpreter.cpp|#include <SDL.h>|src/vm/interpreter.cpp:3"
  "core/value.cpp|#include \"vm/interpreter.h\"|src/core/value.cpp:3"
  "platform/thread.cpp|#include \"core/value.h\"|src/platform/thread.cpp:3"
  "game/frame_step.cpp|#include \"room/room.h\"|pass"
  "game/frame_step.cpp|#include \"vm/interpreter.h\"|pass"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    tree="$scratch/src"
    rm -rf "$tree"
    for area in core platform vm objmodel game room data; do
        mkdir -p "$tree/$area"
        printf '// %s\n#pragma once\n' "$area" >"$tree/$area/placeholder.h"
    done
    printf '// planted\n\n%s\n' "$line" >"$tree/$file"
    output="$(bash "$check" "$tree" 2>&1)"
    status=$?
    if [ "$expected" = pass ]; then
        if [ "$status" -ne 0 ]; then
            echo "FAIL: $file with '$line' should pass, got: $output"
            failures=$((failures + 1))
        fi
    elif [ "$status" -ne 1 ] || ! grep -qF "$expected: " <<<"$output"; then
        echo "FAIL: $file with '$line' should fail naming $expected, got status $status: $output"
        failures=$((failures + 1))
    fi
done

# The repository's own tree keeps the rules.
if ! bash "$check" "$repo/src" >"$scratch/real.txt" 2>&1; then
    echo "FAIL: src/ breaks the include rules:"
    cat "$scratch/real.txt"
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "check-layers: ${#cases[@]} planted cases and src/ as expected"
