# make play   installs what is missing, builds, assembles build/game and
#             starts the game in a window
# make test   installs what is missing, builds with the sanitizers and runs
#             every test (unit, scenario, fuzz)
# make bench  runs the benchmarks (on request only)

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# What playing needs: no test or benchmark library.
BUILD_PKGS := build-essential cmake pkg-config libsdl2-dev libcups2-dev libpng-dev
TEST_PKGS := $(BUILD_PKGS) libgtest-dev cups-daemon cups-client netpbm clang libclang-rt-14-dev \
             desktop-file-utils appstream
BENCH_PKGS := $(BUILD_PKGS) libbenchmark-dev xvfb xauth procps xdotool

.PHONY: play check-display test build bench deps-build deps-test deps-bench clean

define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing || exit 1; \
	  else \
	    how=" as root: apt-get"; command -v sudo >/dev/null 2>&1 && how=": sudo apt-get"; \
	    echo "Packages are missing; to install them$$how install -y$$missing" >&2; exit 1; \
	  fi; \
	fi
endef

deps-build:
	$(call install_missing,$(BUILD_PKGS))
deps-test:
	$(call install_missing,$(TEST_PKGS))
deps-bench:
	$(call install_missing,$(BENCH_PKGS))

build: deps-build
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXATON_TESTS=OFF -DLEXATON_BENCH=OFF
	cmake --build build -j $(JOBS)

# The game needs a window: without a display it says so at once, before
# the build (a video driver asked for by name in SDL_VIDEODRIVER is the
# player's own choice).
play: check-display build
	cd build/game && ../lexaton

check-display:
	$(if $(DISPLAY)$(WAYLAND_DISPLAY)$(SDL_VIDEODRIVER),,$(error no display: the game needs a window, and neither DISPLAY nor WAYLAND_DISPLAY is set))

test: deps-test
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLEXATON_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest -j $(JOBS) --output-on-failure
	@if command -v clang++ >/dev/null 2>&1; then \
	  cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=Debug -DLEXATON_SANITIZE=ON -DLEXATON_LIBFUZZER=ON -DLEXATON_WINDOW=OFF && \
	  cmake --build build/fuzz -j $(JOBS) --target fuzzers && \
	  cd build/fuzz && ctest -j $(JOBS) --output-on-failure; \
	else echo "clang++ not found: the fuzz targets ran with the built-in driver only"; fi

bench: deps-bench
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLEXATON_TESTS=OFF -DLEXATON_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	bash bench/run-all

clean:
	rm -rf build
