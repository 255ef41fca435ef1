# make test   installs what is missing, builds everything and runs every test
# make run    installs what is missing, builds, and starts the program
# make debug  the same tests under AddressSanitizer and UndefinedBehaviorSanitizer

PRESET ?= default

.PHONY: all deps configure build test run debug clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j$$(nproc)

test: build
	@ctest --preset $(PRESET)

run: build
	@build/bin/zv

debug:
	@$(MAKE) test PRESET=debug

clean:
	rm -rf build build-debug
