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

.PHONY: deps build build-asan build-tsan demo play test test-release test-asan test-tsan fuzz-corpus fuzz-replay fuzz-smoke \
	bench bench-peers bench-frames bench-games bench-programs clean check-layers check-unity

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
# memory manager's live-block count instead. The sanitizer's own tracking of
# dynamic TLS (its __tls_get_addr interceptor) goes wrong on this glibc: a
# test order can leave a bogus range in the main thread's list, and the leak
# scan at exit crashes on it (test_game --gtest_random_seed=40718). Without
# the interceptor those blocks are still scanned, as heap blocks that the
# thread's own TLS points to.
test-asan: build-asan
	@cd $(BUILD_DIR)/asan && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

test-tsan: build-tsan
	@cd $(BUILD_DIR)/tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure --no-tests=error -j $(JOBS) -R '^(core|audio)_tsan$$'

# The fuzz targets: every libFuzzer target fuzz/<T>.cpp of the sanitizer
# build above reads the corpus folder $(BUILD_DIR)/fuzz/corpus/<T>/: the
# seeds fuzz_seeds (fuzz_bytecode_seeds for the bytecode target) writes there
# (none for a target without a writer), and the regression inputs kept in
# fuzz/seeds/regressions/<T>/, one file per input that once failed (named
# <kind>-<hash> as the fuzzer named it), so each fix stays tested.
#
# fuzz-replay (the step of `make test`) runs every input of each corpus once,
# in one process per target, and nothing else: libFuzzer's exploration is
# not repeatable from machine to machine even with a fixed seed, so CI never
# passes or fails by luck. A crash, a sanitizer report, a timeout (25 s per
# input) or the 2 GB memory limit fails the rule.
#
# fuzz-smoke explores, on demand only: from the same corpus each target tries
# FUZZ_RUNS inputs from the seed FUZZ_SEED for at most FUZZ_SECONDS, e.g.
#   make fuzz-smoke FUZZ_RUNS=-1 FUZZ_SECONDS=600 FUZZ_SEED=0
# (-1: no limit on inputs; seed 0: a random one). A failing input is written
# beside the target's log in $(BUILD_DIR)/fuzz/ (<T>-crash-..., -oom-...,
# -timeout-...), never into the checkout; once its fault is fixed it is copied
# into fuzz/seeds/regressions/<T>/. With -k every target runs even when one
# fails.
#
# Each input lives in a runtime of its own that the program's shutdown ends,
# so a run can go on for an hour. The fuzzer's own leak check is off: it
# would count the tracked allocator's pooled blocks. Each fuzzer is one
# process on one core, so FUZZ_JOBS of them run at once (at most 8: each may
# grow to its 2 GB memory limit).
FUZZ_RUNS ?= 3000
FUZZ_SECONDS ?= 300
FUZZ_SEED ?= 1
FUZZ_JOBS ?= $(shell n=$(JOBS); [ $$n -gt 8 ] && n=8; echo $$n)
FUZZ_TARGETS := $(sort $(basename $(notdir $(wildcard fuzz/*.cpp))))
FUZZ_BIN = $(BUILD_DIR)/asan
FUZZ_DIR = $(BUILD_DIR)/fuzz
FUZZ_REGRESSIONS = fuzz/seeds/regressions
FUZZ_LIMITS = -timeout=25 -rss_limit_mb=2048 -detect_leaks=0
FUZZ_ENV = ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1

fuzz-corpus: build-asan
	@rm -rf $(FUZZ_DIR) && mkdir -p $(FUZZ_DIR)/corpus
	@$(FUZZ_BIN)/fuzz_seeds $(FUZZ_DIR)/corpus
	@$(FUZZ_BIN)/fuzz_bytecode_seeds $(FUZZ_DIR)/corpus
	@for t in $(FUZZ_TARGETS); do mkdir -p $(FUZZ_DIR)/corpus/$$t; \
		if [ -d $(FUZZ_REGRESSIONS)/$$t ]; then cp $(FUZZ_REGRESSIONS)/$$t/* $(FUZZ_DIR)/corpus/$$t/; fi; done
	@for d in $(FUZZ_REGRESSIONS)/*/; do [ -d "$$d" ] || continue; t="$$(basename "$$d")"; \
		[ -f fuzz/$$t.cpp ] || { echo "fuzz: $$d names no target fuzz/$$t.cpp"; exit 1; }; done

fuzz-replay: fuzz-corpus
	@$(MAKE) --no-print-directory --output-sync=target -j $(FUZZ_JOBS) $(addprefix fuzz-replay-,$(FUZZ_TARGETS))

fuzz-smoke: fuzz-corpus
	@$(MAKE) --no-print-directory --output-sync=target -j $(FUZZ_JOBS) $(addprefix fuzz-run-,$(FUZZ_TARGETS))

# Every input of one target's corpus, once each, in order (no -max_len: an
# input longer than the exploring runs' 4,096 bytes is replayed whole).
fuzz-replay-%:
	@$(FUZZ_ENV) $(FUZZ_BIN)/$* -runs=0 $(FUZZ_LIMITS) -artifact_prefix=$(FUZZ_DIR)/$*- $(FUZZ_DIR)/corpus/$* \
		>$(FUZZ_DIR)/$*.log 2>&1 || { tail -n 60 $(FUZZ_DIR)/$*.log; echo "fuzz-replay: $* FAILED"; exit 1; }
	@echo "fuzz-replay: $*, $$(ls $(FUZZ_DIR)/corpus/$* | wc -l) inputs"

# One exploring run; fuzz-smoke runs them after writing the corpus.
fuzz-run-%:
	@echo "fuzz-smoke: $*, $(FUZZ_RUNS) inputs"
	@$(FUZZ_ENV) $(FUZZ_BIN)/$* -runs=$(FUZZ_RUNS) -max_total_time=$(FUZZ_SECONDS) -seed=$(FUZZ_SEED) -max_len=4096 \
		$(FUZZ_LIMITS) -artifact_prefix=$(FUZZ_DIR)/$*- $(FUZZ_DIR)/corpus/$* >$(FUZZ_DIR)/$*.log 2>&1 \
		|| { tail -n 60 $(FUZZ_DIR)/$*.log; echo "fuzz-smoke: $* FAILED"; exit 1; }
	@grep -E '^#[0-9]+' $(FUZZ_DIR)/$*.log | tail -n 1

# The unit tests under the sanitizers, the replay of every fuzzer's corpus,
# then every test in the release build (its summary closes the output).
test: deps
	@$(MAKE) --no-print-directory check-layers
	@$(MAKE) --no-print-directory check-unity
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory fuzz-replay
	@$(MAKE) --no-print-directory test-release

bench: build
	@cmake --build $(BUILD_DIR)/rel -j $(JOBS) --target benchmarks
	@for b in $(BUILD_DIR)/rel/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Whole games side by side with their peers, each printing its table:
# bench-peers the script engine against Lua 5.4 and LuaJIT
# (bench/compare/run-compare), bench-frames frames, drawing, particles,
# loading and short-lived structs against LOVE 11 (bench/peers/run-peers).
# The scripts install their peers from Debian; BENCH_ARGS passes settings:
#   make bench-peers BENCH_ARGS="grown=300000 runs=7"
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

# The library's files in unity batches of 13, one more than the build's: two
# files whose own names clash fail here even where the build's batches keep
# them apart. Front end only (about 40 s on two cores).
UNITY_CHECK_SIZES ?= 13
check-unity: deps
	@$(CONFIGURE_REL)
	@python3 scripts/check-unity --build $(BUILD_DIR)/rel --jobs $(JOBS) korvelt_rt $(UNITY_CHECK_SIZES)
