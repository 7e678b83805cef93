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

bench: build
	build/release/hexhouse-bench
