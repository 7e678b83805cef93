# Hexhouse: the user targets. `make play` and `make test` do all set-up.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build play test bench soak fuzz web-deps web-probe

deps:
	@scripts/install-deps

# The WebAssembly build's tools and libraries (docs/web.md): emscripten, Chromium, and SDL2, Bullet,
# Recast/Detour and Dear ImGui from Debian's sources built for the browser once, into build/web-deps.
# Not part of deps: the native build and its tests need none of it.
web-deps:
	@scripts/install-web-deps

# A small program that uses each of those libraries as the game does, built for the browser and opened in
# headless Chromium, which prints what it finds (scripts/web/probe).
WEB_JOBS ?= 3
web-probe: web-deps
	cmake -S scripts/web/probe -B build/web-probe -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/scripts/web/toolchain.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build build/web-probe -j $(WEB_JOBS)
	scripts/web/headless-page build/web-probe probe.html --until "probe: done" --screenshot build/web-probe/probe.png

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/hexhouse

test: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev

# The rendering benchmark needs a display: a virtual one where none exists.
bench: build
	ALSOFT_DRIVERS=null $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x720x24") build/release/hexhouse-bench

# The monkey's 16 seeds for an hour of frames each under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (docs/reliability.md); every seed's summary line and any report end up in build/asan/soak.log.
# The asan build's own monkey tests go back to 5 minutes afterwards.
SOAK_SECONDS ?= 3600
SOAK_JOBS ?= 8
soak: deps
	cmake --preset asan -DHEX_MONKEY_SECONDS=$(SOAK_SECONDS)
	cmake --build --preset asan -j $(JOBS) --target hexhouse
	scripts/soak build/asan $(SOAK_JOBS); status=$$?; cmake --preset asan -DHEX_MONKEY_SECONDS=300 >/dev/null; exit $$status

# The fuzz targets (tests/fuzz) under libFuzzer for FUZZ_SECONDS each, FUZZ_JOBS processes per target.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 4
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)
