# The two commands of the README: `make play` and `make test`.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR := build
ifneq ($(PRESET),default)
BUILD_DIR := build-$(PRESET)
endif

.PHONY: deps configure build play test bench clean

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

bench: build
	for b in $(BUILD_DIR)/bench_*; do $$b; done

clean:
	rm -rf build build-debug build-asan
