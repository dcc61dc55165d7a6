# Set-up and everyday commands. Each target installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Rebuilds reuse earlier compilations through ccache; the base folder makes
# clones in other folders hit the same entries. Whether ccache is there is
# asked when cmake runs, after deps has installed it, so the first build of a
# fresh machine uses it too.
CMAKE_GEN := -G Ninja $$(command -v ccache >/dev/null && echo -DCMAKE_C_COMPILER_LAUNCHER=ccache \
	-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps build build-asan build-tsan demo play test test-release test-asan test-tsan fuzz-smoke bench bench-peers \
	bench-frames bench-games bench-programs clean check-layers

deps:
	@bash scripts/install-deps

CONFIGURE_REL = cmake -S . -B $(BUILD_DIR)/rel $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: deps
	@$(CONFIGURE_REL)
	@cmake --build $(BUILD_DIR)/rel -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer, built with clang and
# libFuzzer's coverage hooks: the unit tests and the fuzz targets share this
# one build, so the library is compiled under the sanitizers once. The library
# is -O1 for the fuzzers' speed; the test files stay -O0. A folder configured
# for another compiler starts afresh: CMake would drop the other settings
# given here along with its cache.
build-asan: deps
	@if [ -f $(BUILD_DIR)/asan/CMakeCache.txt ] && \
		! grep -q '^CMAKE_CXX_COMPILER:.*clang++$$' $(BUILD_DIR)/asan/CMakeCache.txt; then rm -rf $(BUILD_DIR)/asan; fi
	@cmake -S . -B $(BUILD_DIR)/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -O1" -DKORVELT_SANITIZE=ON \
		-DKORVELT_FUZZ=ON -DKORVELT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/asan -j $(JOBS)

# ThreadSanitizer: the collector's concurrency test over the core and the
# platform layer, the only code that build compiles.
build-tsan: deps
	@cmake -S . -B $(BUILD_DIR)/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKORVELT_TSAN=ON -DKORVELT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/tsan -j $(JOBS) --target test_core_tsan test_audio_tsan

demo: build
	@bash scripts/run-demo $(BUILD_DIR)/rel

# A sample game of games/ in a window with sound:  make play GAME=platformer
GAME ?= platformer
play: bench-programs
	@bash scripts/play-game $(BUILD_DIR)/rel $(GAME)

test-release: build
	@cd $(BUILD_DIR)/rel && ctest --output-on-failure --no-tests=error -j $(JOBS)

# Leak detection is on: the tracked allocator keeps its blocks registered, so
# LeakSanitizer sees only blocks of the plain C heap (third-party libraries and
# our own malloc users); the tracked blocks are checked by the tests of the
# memory manager's live-block count instead.
test-asan: build-asan
	@cd $(BUILD_DIR)/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

test-tsan: build-tsan
	@cd $(BUILD_DIR)/tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure --no-tests=error -j $(JOBS) -R '^(core|audio)_tsan$$'

# Every libFuzzer target fuzz/<T>.cpp, from the sanitizer build above,
# starts from the seeds fuzz_seeds (fuzz_bytecode_seeds for the bytecode
# target) writes to $(BUILD_DIR)/fuzz/corpus/<T>/
# (an empty folder when it writes none) and tries FUZZ_RUNS inputs from the
# fixed seed FUZZ_SEED, so a bounded run repeats itself exactly: CI never
# passes or fails by luck (FUZZ_SECONDS only caps a run that slows down). A
# crash, a sanitizer report, a timeout or the fuzzer's memory limit fails the
# rule. Each input lives in a runtime of its own that the program's shutdown
# ends, so a run can go on for an hour:
#   make fuzz-smoke FUZZ_RUNS=-1 FUZZ_SECONDS=3600 FUZZ_SEED=0
# (-1: no limit on inputs; seed 0: a random one). The fuzzer's own leak check
# is off: it would count the tracked allocator's pooled blocks. Inputs a run
# finds slow or failing are written beside its log, not into the checkout. Each fuzzer is
# one process on one core, so FUZZ_JOBS of them run at once (at most 8: each
# may grow to its 2 GB memory limit).
FUZZ_RUNS ?= 3000
FUZZ_SECONDS ?= 300
FUZZ_SEED ?= 1
FUZZ_JOBS ?= $(shell n=$(JOBS); [ $$n -gt 8 ] && n=8; echo $$n)
FUZZ_TARGETS := $(sort $(basename $(notdir $(wildcard fuzz/*.cpp))))
FUZZ_BIN = $(BUILD_DIR)/asan
FUZZ_DIR = $(BUILD_DIR)/fuzz
fuzz-smoke: build-asan
	@rm -rf $(FUZZ_DIR) && mkdir -p $(FUZZ_DIR)/corpus
	@$(FUZZ_BIN)/fuzz_seeds $(FUZZ_DIR)/corpus
	@$(FUZZ_BIN)/fuzz_bytecode_seeds $(FUZZ_DIR)/corpus
	@$(MAKE) --no-print-directory --output-sync=target -j $(FUZZ_JOBS) $(addprefix fuzz-run-,$(FUZZ_TARGETS))

# One bounded fuzz run; fuzz-smoke runs them after writing the seeds.
fuzz-run-%:
	@mkdir -p $(FUZZ_DIR)/corpus/$*
	@echo "fuzz-smoke: $*, $(FUZZ_RUNS) inputs"
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 $(FUZZ_BIN)/$* \
		-runs=$(FUZZ_RUNS) -max_total_time=$(FUZZ_SECONDS) -seed=$(FUZZ_SEED) -max_len=4096 -timeout=25 -rss_limit_mb=2048 -detect_leaks=0 \
		-artifact_prefix=$(FUZZ_DIR)/$*- $(FUZZ_DIR)/corpus/$* >$(FUZZ_DIR)/$*.log 2>&1 \
		|| { tail -n 60 $(FUZZ_DIR)/$*.log; exit 1; }
	@grep -E '^#[0-9]+' $(FUZZ_DIR)/$*.log | tail -n 1

# The unit tests under the sanitizers, a bounded run of every fuzzer, then
# every test in the release build (its summary closes the output).
test: deps
	@$(MAKE) --no-print-directory check-layers
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory fuzz-smoke
	@$(MAKE) --no-print-directory test-release

bench: build
	@cmake --build $(BUILD_DIR)/rel -j $(JOBS) --target benchmarks
	@for b in $(BUILD_DIR)/rel/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Whole games side by side with their peers, each printing its table:
# bench-peers the script engine against Lua 5.4 and LuaJIT
# (bench/compare/run-compare), bench-frames frames, drawing, particles,
# loading and short-lived structs against LOVE 11 (bench/peers/run-peers).
# The scripts install their peers from Debian; BENCH_ARGS passes settings:
#   make bench-peers BENCH_ARGS="grown=1000000 runs=7"
BENCH_ARGS ?=
bench-programs: deps
	@$(CONFIGURE_REL)
	@cmake --build $(BUILD_DIR)/rel -j $(JOBS) --target korvelt korvelt-pack

bench-peers: bench-programs
	@bash bench/compare/run-compare $(BUILD_DIR)/rel $(BENCH_ARGS)

bench-frames: bench-programs
	@bash bench/peers/run-peers $(BUILD_DIR)/rel $(BENCH_ARGS)

# The sample games of games/ for 600 frames with no frame limit: frames per
# second and CPU per frame (bench/sample-games; BENCH_ARGS="runs=5" and so on).
bench-games: bench-programs
	@bash bench/sample-games $(BUILD_DIR)/rel $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR)

# The include rules of the core and platform floors; the first step of test.
check-layers:
	@bash scripts/check-layers
