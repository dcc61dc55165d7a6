# Set-up and everyday commands. Each target installs what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: deps build build-asan build-tsan demo test test-release test-asan test-tsan bench clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR)/rel $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR)/rel -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(BUILD_DIR)/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKORVELT_SANITIZE=ON -DKORVELT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/asan -j $(JOBS)

# ThreadSanitizer: only the core tests, of which only the collector's
# concurrency test runs.
build-tsan: deps
	@cmake -S . -B $(BUILD_DIR)/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKORVELT_TSAN=ON -DKORVELT_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/tsan -j $(JOBS) --target test_core

demo: build
	@bash scripts/run-demo $(BUILD_DIR)/rel

test-release: build
	@cd $(BUILD_DIR)/rel && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	@cd $(BUILD_DIR)/asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -LE slow

test-tsan: build-tsan
	@cd $(BUILD_DIR)/tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -R 'core\.GCThreadConcurrency\.'

# Every test in the release build, then the unit tests under the sanitizers.
test: deps
	@$(MAKE) --no-print-directory test-release
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan

bench: build
	@for b in $(BUILD_DIR)/rel/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

clean:
	rm -rf $(BUILD_DIR)
