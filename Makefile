# Quillbox: `make run` sets up, builds (optimised, in build-release) and
# starts the program; `make test` sets up, builds (in build) and runs every
# test; `make install` installs the optimised program as a desktop
# application (PREFIX=/usr/local by default; DESTDIR for staging) and
# `make package` makes its Debian package; `make bench` runs the benchmarks;
# `make test-asan` runs the desktop tests of the normal build with
# AddressSanitizer's allocator preloaded (scripts/test-asan);
# `make test-asan-build` builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-asan) and runs the desktop tests with
# them. Neither is part of `make test`: they are slow.

BUILD ?= build
JOBS ?= $(shell nproc)
# The tests wait on windows, keys and other processes for much of their
# time (on two cores ctest -j2 kept 1.1 of them busy): twice as many at once
# as there are jobs.
TEST_JOBS ?= $(shell echo $$((2 * $(JOBS))))
CMAKE_FLAGS ?=
ASAN_BUILD ?= build-asan
# The tree of the program as users run it: optimised, without assertions.
RELEASE_BUILD ?= build-release
PREFIX ?=
# Qt and the C library keep caches for the process's life: leaks are not
# reported. Freed memory is filled, so that code outside the sanitized build
# (Qt's own) that reads a deleted object stops at once, with its stack.
ASAN_OPTIONS ?= detect_leaks=0:max_free_fill_size=4096:free_fill_byte=190
UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1

.PHONY: all setup configure build release run install package test bench test-asan test-asan-build clean

all: build

setup:
	@scripts/setup

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

$(RELEASE_BUILD)/build.ninja:
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

# The program and what it loads, not the tests.
release: setup $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target quillbox qb_text_engine qb_script_engine

run: release
	@if [ -z "$$DISPLAY" ]; then \
	  echo "❌ Quillbox needs an X11 or XWayland session (DISPLAY is not set)."; \
	  exit 1; \
	fi
	$(RELEASE_BUILD)/bin/quillbox

install: release
	cmake --install $(RELEASE_BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

package: release
	cd $(RELEASE_BUILD) && cpack -G DEB

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target run_benchmarks

test-asan: build
	ASAN_OPTIONS=$(ASAN_OPTIONS) scripts/test-asan $(BUILD) $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Asan $(CMAKE_FLAGS)

test-asan-build: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target desktop_tests
	ASAN_OPTIONS=$(ASAN_OPTIONS) UBSAN_OPTIONS=$(UBSAN_OPTIONS) \
	  ctest --test-dir $(ASAN_BUILD) -L desktop --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD)
