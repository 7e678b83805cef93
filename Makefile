# Hexhouse: the user targets. `make play` and `make test` do all set-up.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps native-deps build play test bench soak fuzz web-deps web-probe web serve-web web-test

deps:
	@scripts/install-deps

# The native build's packages only: playing needs no browser tools.
native-deps:
	@scripts/install-deps --native

# The WebAssembly build's tools and libraries (docs/web.md): emscripten, Chromium, and SDL2, Bullet,
# Recast/Detour and Dear ImGui from Debian's sources built for the browser once, into build/web-deps.
# Also done by deps.
web-deps:
	@scripts/install-web-deps

# A small program that uses each of those libraries as the game does, built for the browser and opened in
# headless Chromium, which prints what it finds (scripts/web/probe).
WEB_JOBS ?= 3
web-probe: web-deps
	cmake -S scripts/web/probe -B build/web-probe -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/scripts/web/toolchain.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build build/web-probe -j $(WEB_JOBS)
	scripts/web/headless-page build/web-probe probe.html --until "probe: done" --screenshot build/web-probe/probe.png

# The game for the browser (docs/web.md): build/web/ holds index.html, hexhouse.js, .wasm and .data.
web: web-deps
	cmake --preset web
	cmake --build --preset web -j $(WEB_JOBS)

# Serves build/web on http://127.0.0.1:$(WEB_PORT)/ (only this machine sees it).
WEB_PORT ?= 8080
serve-web: web
	@echo "serve-web: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# The browser build played in headless Chromium by touch, its state hashes beside the native build's
# (scripts/web/web-test; WEB_TEST_ARGS=--bot adds the bot's windowed game in the page, minutes long).
# WEB_NATIVE names the native game to compare with; by default the release build's, built here.
WEB_NATIVE ?= build/release/hexhouse
web-test: web
	@if [ "$(WEB_NATIVE)" = build/release/hexhouse ]; then cmake --preset release >/dev/null && cmake --build --preset release -j $(JOBS) --target hexhouse; fi
	scripts/web/web-test --native $(WEB_NATIVE) $(WEB_TEST_ARGS)

build: native-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/hexhouse

# With emscripten installed (deps installs it) the browser build is played too, against the dev build.
test: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev
	@if command -v emcc >/dev/null 2>&1; then $(MAKE) --no-print-directory web-test WEB_NATIVE=build/dev/hexhouse; fi

# The benchmarks: an optimised build of their own (the bench preset), so that the game's build needs no
# Google Benchmark. The rendering benchmark needs a display: a virtual one where none exists.
bench: native-deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	ALSOFT_DRIVERS=null $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x720x24") build/bench/hexhouse-bench

# The monkey's 16 seeds for an hour of frames each under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (docs/reliability.md); every seed's summary line and any report end up in build/asan/soak.log.
# The asan build's own monkey tests go back to 5 minutes afterwards.
SOAK_SECONDS ?= 3600
SOAK_JOBS ?= 8
soak: native-deps
	cmake --preset asan -DHEX_MONKEY_SECONDS=$(SOAK_SECONDS)
	cmake --build --preset asan -j $(JOBS) --target hexhouse
	scripts/soak build/asan $(SOAK_JOBS); status=$$?; cmake --preset asan -DHEX_MONKEY_SECONDS=300 >/dev/null; exit $$status

# The fuzz targets (tests/fuzz) under libFuzzer for FUZZ_SECONDS each, FUZZ_JOBS processes per target.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 4
fuzz: native-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)
