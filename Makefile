# The two commands of the README, and a few more for developers.
#   make run       install what is missing, build, start ornik on the demo data
#   make test      install what is missing, build, run every test
#   make bench     build and run the benchmarks
#   make sanitize  build and test with address and undefined-behaviour sanitizers
#   make fuzz      build the fuzz targets with clang; make fuzz SECONDS=N also runs each N s;
#                  make fuzz SCRIPTS=N also runs N random scripts through the sanitizer build
#                  of ornik and the long kill and two-session tests of saving
#   make install PREFIX=/usr/local
#   make package   a Debian package in build/ (apt install ./build/ornik_*.deb)

BUILD   ?= build
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test bench sanitize fuzz install package clean

all: build

deps:
	@bash scripts/deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@bash scripts/bench_deps.sh
	@cmake -S . -B $(BUILD) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done; true

sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Sanitize -DXAS_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

fuzz:
	@bash scripts/deps.sh fuzz
	@bash scripts/fuzz.sh build-fuzz "$(SECONDS)" $(JOBS)
	@if [ -n "$(SCRIPTS)" ]; then \
	  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Sanitize -DXAS_BENCH=OFF > /dev/null && \
	  cmake --build build-sanitize -j $(JOBS) --target ornik core_tests && \
	  ORNIK_PAIR_KILLS=1000 ORNIK_PAIR_ROUNDS=300 build-sanitize/tests/core_tests --gtest_filter='Pair.*' && \
	  bash scripts/fuzz_scripts.sh build-sanitize/bin/ornik $(SCRIPTS) $(JOBS) build-sanitize/script-fuzz; \
	fi

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
