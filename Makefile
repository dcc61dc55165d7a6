# Set-up and everyday commands. Each target installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
# Rebuilds reuse earlier compilations through ccache when it is there; the
# base folder makes clones in other folders hit the same entries.
ifneq ($(shell command -v ccache),)
CMAKE_GEN += -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
endif

.PHONY: deps build build-asan build-tsan demo test test-release test-asan test-tsan fuzz-smoke bench clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR)/rel $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR)/rel -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(BUILD_DIR)/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKORVELT_SANITIZE=ON -DKORVELT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/asan -j $(JOBS)

# ThreadSanitizer: the collector's concurrency test over the core and the
# platform layer, the only code that build compiles.
build-tsan: deps
	@cmake -S . -B $(BUILD_DIR)/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKORVELT_TSAN=ON -DKORVELT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/tsan -j $(JOBS) --target test_core_tsan

demo: build
	@bash scripts/run-demo $(BUILD_DIR)/rel

test-release: build
	@cd $(BUILD_DIR)/rel && ctest --output-on-failure --no-tests=error -j $(JOBS)

test-asan: build-asan
	@cd $(BUILD_DIR)/asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

test-tsan: build-tsan
	@cd $(BUILD_DIR)/tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure --no-tests=error -R '^core_tsan$$'

# The data-file reader under libFuzzer: built with clang, seeded with files
# from the data-file writer, run for a bounded 30 seconds.
FUZZ_SECONDS ?= 30
fuzz-smoke: deps
	@cmake -S . -B $(BUILD_DIR)/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DKORVELT_SANITIZE=ON \
		-DKORVELT_FUZZ=ON -DKORVELT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/fuzz -j $(JOBS) --target data_file_fuzz fuzz_seeds
	@rm -rf $(BUILD_DIR)/fuzz/corpus && mkdir -p $(BUILD_DIR)/fuzz/corpus
	@$(BUILD_DIR)/fuzz/fuzz_seeds $(BUILD_DIR)/fuzz/corpus
	@ASAN_OPTIONS=detect_leaks=0 $(BUILD_DIR)/fuzz/data_file_fuzz -max_total_time=$(FUZZ_SECONDS) \
		-max_len=4096 -timeout=10 $(BUILD_DIR)/fuzz/corpus >$(BUILD_DIR)/fuzz/fuzz.log 2>&1 \
		|| { tail -n 60 $(BUILD_DIR)/fuzz/fuzz.log; exit 1; }
	@tail -n 3 $(BUILD_DIR)/fuzz/fuzz.log

# The unit tests under the sanitizers, a bounded fuzzing run of the data-file
# reader, then every test in the release build (its summary closes the output).
test: deps
	@$(MAKE) --no-print-directory check-layers
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory fuzz-smoke
	@$(MAKE) --no-print-directory test-release

bench: build
	@for b in $(BUILD_DIR)/rel/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

clean:
	rm -rf $(BUILD_DIR)

# The include rules of the core and platform floors; the first step of test.
check-layers:
	@bash scripts/check-layers
