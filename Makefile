# Front door: `make run` builds the game with its content and starts it; `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Where `make install` puts the game; DESTDIR, when given, is put in front of it (staged installs).
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build run test asan tsan fuzz bench tournament record-replay bless-replays clean install uninstall package screenshots layout-screenshots aarch64 windows windows-smoke windows-test windows-online web web-test web-replay replay-targets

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

# The Debian package $(PACKAGE_BUILD)/skirmora_<version>_<arch>.deb with its skirmora-dbgsym_..._<arch>.ddeb,
# and the game folder as the relocatable $(PACKAGE_BUILD)/skirmora-<version>-linux-<arch>.tar.gz. Built
# apart from $(BUILD), with Debian's hardening flags (and debug symbols) from dpkg-buildflags, every time
# stamp from the last commit (SOURCE_DATE_EPOCH) and every mode set whatever the umask: two builds from
# one commit give the same bytes.
PACKAGE_BUILD ?= build-package
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
package: export SOURCE_DATE_EPOCH := $(SOURCE_DATE_EPOCH)
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=None -DSKIRMORA_TESTS=OFF -DSKIRMORA_BENCH=OFF \
	  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && umask 022 && cpack -G DEB
	scripts/pack-game-folder $(PACKAGE_BUILD)/game \
	  $(PACKAGE_BUILD)/skirmora-$$(sed -n 's/^project(Skirmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-linux-$$(uname -m).tar.gz

# The README's screenshots in docs/, taken from the built game running headless under Xvfb.
screenshots: build
	scripts/screenshots $(BUILD)/game/skirmora docs

# The key hints on AZERTY and QWERTZ keyboards, under X.Org's dummy driver (Xvfb keeps a US keymap).
layout-screenshots: build
	scripts/layout-screenshots $(BUILD)/game/skirmora $(BUILD)/layout-screenshots

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: export LSAN_OPTIONS = suppressions=$(CURDIR)/.lsan-suppressions
asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DSKIRMORA_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# Every test again under ThreadSanitizer; any report fails the test it comes from. The content build's
# librsvg and the libraries under it are not built with the sanitizer, so what it reports inside them is
# suppressed (.tsan-suppressions). The frame-by-frame pixel comparisons of the stored matches draw on one
# thread and run in the other two passes; here they would cost a third of the pass's time.
tsan: export TSAN_OPTIONS = suppressions=$(CURDIR)/.tsan-suppressions halt_on_error=1 second_deadlock_stack=1
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Tsan -DSKIRMORA_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS)
	ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -E '^Stored/RedrawPixels[.]'

# ARM64 Linux: cross-built with Debian's aarch64 GCC against a sysroot of Debian's arm64 packages
# (scripts/arm64-sysroot, cached outside the checkout), then every test run under qemu-aarch64.
AARCH64_BUILD ?= build-aarch64
# The content is made by the native build's tools (the same bytes; the ARM64 tools are built and tested).
aarch64: build
	scripts/install-deps aarch64
	sysroot=$$(scripts/arm64-sysroot) && \
	  cmake -S . -B $(AARCH64_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKIRMORA_BENCH=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake -DSKIRMORA_SYSROOT="$$sysroot" \
	  -DSKIRMORA_HOST_TOOL_DIR="$(CURDIR)/$(BUILD)/tools" $(CMAKE_FLAGS)
	cmake --build $(AARCH64_BUILD) -j $(JOBS)
	ctest --test-dir $(AARCH64_BUILD) --output-on-failure -j $(JOBS)

# Windows x86-64: cross-built with Debian's MinGW-w64 GCC against static libraries built from Debian's
# sources (scripts/windows-libs, cached outside the checkout), with the content of the native build.
# Makes $(WINDOWS_BUILD)/Skirmora-<version>-windows-x86_64.zip of the game folder.
WINDOWS_BUILD ?= build-windows
windows: build
	scripts/install-deps windows
	libs=$$(JOBS=$(JOBS) scripts/windows-libs) && \
	  cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKIRMORA_BENCH=OFF \
	  -DSKIRMORA_CONTENT=OFF -DSKIRMORA_CONTENT_FROM="$(CURDIR)/$(BUILD)/game" \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake -DSKIRMORA_WINDOWS_LIBS="$$libs" $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	scripts/windows-zip $(WINDOWS_BUILD)

# The Windows release played under Wine on a headless X server: three runs from a folder whose name is
# not ASCII, each reaching the main menu and quitting, the preferences kept and replaced, the run log's facts.
windows-smoke: windows
	scripts/windows-smoke $(WINDOWS_BUILD)

# Online matches between the Windows release under Wine and the Linux build over 127.0.0.1, each way
# round: both end with status 0 and their run logs give the same scores and final checksum.
windows-online: windows
	scripts/windows-online $(WINDOWS_BUILD) $(BUILD)

# The test programs built for Windows, run under Wine (in a Wine prefix of the build's own) with SDL's
# dummy drivers: those whose tests stay within the process, the golden replays among them, and those that
# start the game as a process (start-up, failure paths, online matches between two Windows programs).
windows-test: export WINEPREFIX = $(CURDIR)/$(WINDOWS_BUILD)/wine-tests
windows-test: export WINEDEBUG = -all
windows-test: export WINEDLLOVERRIDES = mscoree,mshtml=
windows-test: windows
	/usr/lib/wine/wine64 wineboot -i > /dev/null 2>&1 && /usr/lib/wine/wineserver -w
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS)

# The browser: built with Debian's emscripten against libraries built from Debian's sources
# (scripts/web-libs, cached outside the checkout), with the content of the native build. Makes the page
# $(WEB_BUILD)/page/ (index.html, skirmora.js, skirmora.wasm, skirmora.data) and, with SKIRMORA_TESTS,
# the round's rules and golden replays as programs for node.
WEB_BUILD ?= build-web
web: export NODE_PATH = /usr/share/nodejs
web: build
	scripts/install-deps web
	libs=$$(JOBS=$(JOBS) scripts/web-libs) && \
	  emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKIRMORA_BENCH=OFF \
	  -DSKIRMORA_CONTENT=OFF -DSKIRMORA_CONTENT_FROM="$(CURDIR)/$(BUILD)/game" \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/wasm32-emscripten.cmake -DSKIRMORA_WEB_LIBS="$$libs" $(CMAKE_FLAGS)
	cmake --build $(WEB_BUILD) -j $(JOBS)
	scripts/web-size $(WEB_BUILD)/page

# The page in headless Chromium (software WebGL), served from this machine: it reaches the main menu,
# starts a round, holds at least 55 frames a second at 1280 x 720, keeps its settings over a reload and
# quits to the title; screenshots in $(WEB_BUILD)/screenshots. WEB_TEST_FPS=report says the frame rate
# without judging it.
web-test: web
	scripts/web-test $(WEB_BUILD)

# The browser build's round rules, sync test and golden replays, under node (the redraw tests, which check
# the drawing rather than the rules, at many times their native cost, stay with the native build).
web-replay: export NODE_PATH = /usr/share/nodejs
web-replay: web
	ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS) -E RedrawPixels

# One golden replay recorded on Linux checked on every target built here (Windows under Wine, ARM64 under
# qemu, the browser build under node): the same frames and the same last checksum everywhere.
replay-targets: export NODE_PATH = /usr/share/nodejs
replay-targets:
	scripts/replay-on-targets $(BUILD) $(WINDOWS_BUILD) $(AARCH64_BUILD) $(WEB_BUILD)

# The fuzz targets, built with clang's libFuzzer under ASan and UBSan, each run for FUZZ_SECONDS from its seeds
# (fuzz/NAME/seeds, and any made at build time) and the corpus it grew before (build-fuzz/corpus/TARGET).
# Each target's output goes to build-fuzz/logs/TARGET.log and a crashing input to build-fuzz/artifacts/;
# the first failure stops the run with the log's end shown.
# Each target runs FUZZ_JOBS processes side by side (libFuzzer's fork mode), one per core by default; a
# target's fuzz/NAME/TARGET.options file adds its own libFuzzer options.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
fuzz: export LSAN_OPTIONS = suppressions=$(CURDIR)/fuzz/lsan-suppressions
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSKIRMORA_FUZZ=ON -DSKIRMORA_TESTS=OFF -DSKIRMORA_BENCH=OFF -DSKIRMORA_CONTENT=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)
	@mkdir -p build-fuzz/logs build-fuzz/artifacts
	@for f in build-fuzz/fuzz/*/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); folder=$$(basename $$(dirname $$f)); \
	  corpus=build-fuzz/corpus/$$name; mkdir -p $$corpus; \
	  seeds=""; for s in fuzz/$$folder/seeds $$(dirname $$f)/seeds; do [ -d "$$s" ] && seeds="$$seeds $$s"; done; \
	  dict=""; [ -f fuzz/$$folder/$$name.dict ] && dict="-dict=fuzz/$$folder/$$name.dict"; \
	  options=""; [ -f fuzz/$$folder/$$name.options ] && options=$$(cat fuzz/$$folder/$$name.options); \
	  log=build-fuzz/logs/$$name.log; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  if ! "$$f" -max_total_time=$(FUZZ_SECONDS) -timeout=30 -rss_limit_mb=2560 $$dict $$options \
	      -fork=$(FUZZ_JOBS) -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
	      -artifact_prefix=build-fuzz/artifacts/$$name- $$corpus $$seeds > $$log 2>&1; then \
	    tail -n 60 $$log; echo "$$name failed; its log: $$log"; exit 1; \
	  fi; \
	  grep -E "^(Done [0-9]+ runs|INFO: fuzzed for)" $$log | sed "s/^/  $$name: /"; \
	done

# Golden replays (tests/replay/data). record-replay records the scripted sessions again (REPLAY=name for
# one of them), or, with LIVE=name, a session played in a real window until the game ends.
# bless-replays re-writes every stored expectation from its script after an intended change of the game.
REPLAY_TOOL = $(BUILD)/tests/replay/skirmora-replay
REPLAY_DATA = tests/replay/data
record-replay: build
ifdef LIVE
	$(REPLAY_TOOL) live $(REPLAY_DATA) $(LIVE)
else
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(REPLAY_TOOL) record $(REPLAY_DATA) $(REPLAY)
endif

bless-replays: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(REPLAY_TOOL) bless $(REPLAY_DATA) $(REPLAY)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

# The computer pilots' standard table: every pairing the goals name, 20 one-minute rounds per arena.
tournament: build
	$(BUILD)/tools/skirmora-tournament --standard --jobs $(JOBS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-tsan $(PACKAGE_BUILD) $(AARCH64_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)
