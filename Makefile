# Hexhouse: the five user targets. `make play` and `make test` do all set-up.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build play test bench

deps:
	@scripts/install-deps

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
