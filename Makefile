# Quillbox: `make run` sets up, builds and starts the program; `make test`
# sets up, builds and runs every test; `make bench` runs the benchmarks.

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ]; then \
	  echo "❌ Quillbox needs an X11 or XWayland session (DISPLAY is not set)."; \
	  exit 1; \
	fi
	$(BUILD)/bin/quillbox

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target run_benchmarks

clean:
	rm -rf $(BUILD)
