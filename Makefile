# Thin front over CMake presets. `make play` and `make test` install what is missing first.
JOBS ?= $(shell nproc)
ARGS ?=
# How long each fuzz target runs in `make test` (all at once)
FUZZ_SECONDS ?= 30

.PHONY: all setup configure build play test check-format test-release test-asan test-tsan test-fuzz bench format clean

all: build

setup:
	@bash tools/setup.sh

configure: setup
	@cmake --preset release >/dev/null

build: configure
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/release/host/desktop/polyblock --assets assets $(ARGS)

test: check-format test-release test-asan test-tsan test-fuzz

check-format: setup
	@bash tools/check-format.sh

test-release: build
	ctest --preset release

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

# the threaded parts' tests only (the HTTP worker, host callbacks from other threads, audio)
test-tsan: setup
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" SDL_AUDIODRIVER=dummy ctest --preset tsan

test-fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	bash fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.5; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
