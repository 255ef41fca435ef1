# make test   installs what is missing, builds everything and runs every test
# make run    installs what is missing, builds, and starts the program
# make debug  the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# make fuzz   builds the fuzz targets with clang (build-fuzz) and runs each for
#             FUZZ_SECONDS seconds (60 unless given), printing what they found

PRESET ?= default
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build test run debug fuzz clean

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

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j$$(nproc)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run

clean:
	rm -rf build build-debug build-fuzz
