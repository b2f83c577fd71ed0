# Front door: `make run` builds the game with its content and starts it; `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Where `make install` puts the game; DESTDIR, when given, is put in front of it (staged installs).
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build run test asan fuzz bench clean install uninstall package screenshots

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/game/skirmora

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what the last `make install` put there (listed in $(BUILD)/install_manifest.txt); give it the
# same DESTDIR.
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

# The Debian package $(BUILD)/skirmora_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# The README's screenshots in docs/, taken from the built game running headless under Xvfb.
screenshots: build
	scripts/screenshots $(BUILD)/game/skirmora docs

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: export LSAN_OPTIONS = suppressions=$(CURDIR)/.lsan-suppressions
asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DSKIRMORA_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# The fuzz targets, built with clang's libFuzzer, each run for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSKIRMORA_FUZZ=ON -DSKIRMORA_TESTS=OFF -DSKIRMORA_BENCH=OFF -DSKIRMORA_CONTENT=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/fuzz/*/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  corpus=build-fuzz/corpus/$$(basename $$f); mkdir -p $$corpus; \
	  echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) $$corpus $$(dirname $$f)/seeds || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz
