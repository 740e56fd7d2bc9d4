# The commands of the README: `make play`, `make test`, `make test-asan` and `make fuzz`.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR := build
ifneq ($(PRESET),default)
BUILD_DIR := build-$(PRESET)
endif

FUZZ_SECONDS ?= 60
# SDL unloads the EGL libraries when a window closes, and a leak inside an unloaded library has no name to
# suppress; preloading them (after the sanitizer runtime, which must come first) keeps them named.
MULTIARCH := $(shell gcc -print-multiarch 2>/dev/null)
MESA_LIBS := $(wildcard /usr/lib/$(MULTIARCH)/libEGL_mesa.so.0 /usr/lib/$(MULTIARCH)/libglapi.so.0 \
	/usr/lib/$(MULTIARCH)/dri/swrast_dri.so)
ASAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	LD_PRELOAD="$(shell gcc -print-file-name=libasan.so) $(MESA_LIBS)"

.PHONY: deps configure build play test test-asan fuzz bench clean

deps:
	bash scripts/deps.sh

configure: deps
	cmake --preset $(PRESET) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/norvessa $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The unit and scene tests under the address and undefined-behaviour sanitizers (leaks inside the graphics
# drivers are suppressed by tools/lsan.supp; the project's own are not).
test-asan: deps
	cmake --preset asan $(CMAKE_ARGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null $(ASAN_ENV) \
		ctest --output-on-failure -j $(JOBS) -L "unit|scene" $(CTEST_ARGS)

# Each fuzz target for FUZZ_SECONDS (clang's libFuzzer); new inputs gather in build-fuzz/corpus, and a crash
# leaves its input in build-fuzz/ and stops with an error.
fuzz: deps
	cmake --preset fuzz $(CMAKE_ARGS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_scene fuzz_input
	for t in scene input; do \
		mkdir -p build-fuzz/corpus/$$t && \
		./build-fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
			-dict=fuzz/json.dict -artifact_prefix=build-fuzz/crash-$$t- build-fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

bench: build
	for b in $(BUILD_DIR)/bench_*; do $$b; done

clean:
	rm -rf build build-debug build-asan build-fuzz
