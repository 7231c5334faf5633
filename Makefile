# make        (alone) lists these targets, one line each
# make play   installs what is missing, builds, assembles build/game and
#             starts the game in a window
# make build  the same without starting it
# make test   installs what is missing, builds with the sanitizers and runs
#             every test (unit, scenario, fuzz), then the Windows build's
#             under Wine (make windows-test)
# make deb    the Debian packages (game, debug symbols, source), checked by
#             lintian
# make bench  runs the benchmarks (on request only)
# make fuzz-long  runs every fuzz target to a million inputs (on request
#             only; FUZZ_RUNS=N for another number)
# make windows  the Windows programs, installer and zip in build/windows
# make windows-test  runs them under Wine against the Linux runner

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# No "Entering directory" lines, from this make or the ones below it.
MAKEFLAGS += --no-print-directory
.DEFAULT_GOAL := help
# What playing needs: no test or benchmark library.
BUILD_PKGS := build-essential cmake pkg-config libsdl2-dev libcups2-dev libpng-dev
TEST_PKGS := $(BUILD_PKGS) libgtest-dev cups-daemon cups-client netpbm clang libclang-rt-14-dev \
             desktop-file-utils appstream man-db xvfb libxtst-dev xdotool x11-apps \
             emscripten node-acorn chromium python3-websocket strace
BENCH_PKGS := $(BUILD_PKGS) libbenchmark-dev xvfb xauth procps xdotool libxtst-dev dosbox pulseaudio \
              pulseaudio-utils chromium python3-websocket
DEB_PKGS := $(BUILD_PKGS) debhelper dpkg-dev lintian
# The page: the data tool is built natively, the game by emcc (Debian's
# emscripten; its JavaScript optimiser needs Debian's acorn module).
WEB_PKGS := build-essential cmake libpng-dev emscripten node-acorn python3
DEB_CHECK_PKGS := debootstrap
# Windows: Debian's cross compiler (the posix thread model, for std::thread)
# and windres, the installer's maker, and Wine in Xvfb for the tests. SDL2,
# libpng and zlib are built from Debian's own source packages (dpkg-dev
# fetches and unpacks them). The tests drive the window with xdotool and
# take its picture with xwd, and print to a CUPS server of their own.
WINDOWS_PKGS := build-essential cmake g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev xz-utils \
                nsis zip wine wine64 xvfb xauth xdotool x11-apps netpbm cups-daemon python3

FUZZ_RUNS ?= 1000000

.PHONY: help play check-display test build bench fuzz-long fuzz-build deb deb-check screenshot deps-build \
        deps-test deps-bench deps-deb deps-deb-check deps-screenshot clean web web-serve deps-web \
        windows deps-windows windows-test

define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing || exit 1; \
	  else \
	    how=" as root: apt-get update && apt-get"; \
	    command -v sudo >/dev/null 2>&1 && how=": sudo apt-get update && sudo apt-get"; \
	    echo "Packages are missing; to install them$$how install -y$$missing" >&2; exit 1; \
	  fi; \
	fi
endef

help:
	@echo "make play       builds the game and starts it in a window, in your game folder"
	@echo "make build      builds the game (build/lexaton) and its game folder (build/game)"
	@echo "make test       builds with the sanitizers and runs every test (unit, scenario, page, fuzz, Windows under Wine)"
	@echo "make web        builds the game as a web page in build/web"
	@echo "make web-serve  serves that page on 127.0.0.1:$(WEB_PORT) (WEB_PORT=N for another port)"
	@echo "make deb        builds the Debian packages in build/deb, checked by lintian"
	@echo "make deb-check  installs the package on a fresh Debian 12 root and starts the game (minutes)"
	@echo "make windows    builds the Windows programs, LEXATON-setup.exe and the zip in build/windows"
	@echo "make windows-test runs the Windows programs under Wine against the Linux ones"
	@echo "make screenshot draws docs/screenshot.png with the scripted runner"
	@echo "make bench      runs the benchmarks"
	@echo "make fuzz-long  runs every fuzz target to a million inputs (FUZZ_RUNS=N for another number)"
	@echo "make clean      removes build/ (your game folder is never touched)"
	@echo "The builds install the Debian packages they need first (as root; otherwise they print the apt-get line to run)."

deps-build:
	$(call install_missing,$(BUILD_PKGS))
deps-test:
	$(call install_missing,$(TEST_PKGS))
deps-bench:
	$(call install_missing,$(BENCH_PKGS))
deps-deb:
	$(call install_missing,$(DEB_PKGS))
deps-web:
	$(call install_missing,$(WEB_PKGS))
deps-deb-check:
	$(call install_missing,$(DEB_CHECK_PKGS))
deps-windows:
	$(call install_missing,$(WINDOWS_PKGS))

build: deps-build
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXATON_TESTS=OFF -DLEXATON_BENCH=OFF
	cmake --build build -j $(JOBS)

# The players' game folder, where `make play` plays: the one lexaton-start
# uses ($XDG_DATA_HOME/lexaton, ~/.local/share/lexaton), beside the user's
# other data and out of reach of `make clean`. The game's own files are
# brought up to date there at every start (the roster, the progress files
# and a dictionary the player has edited are kept), then the game starts in
# it. GAME_DIR=... plays elsewhere.
DATA_HOME := $(or $(filter /%,$(XDG_DATA_HOME)),$(if $(HOME),$(HOME)/.local/share))
GAME_DIR ?= $(if $(DATA_HOME),$(DATA_HOME)/lexaton)

# The game needs a window: without a display it is built all the same,
# ready for a start where there is one, and then says so in one line (a
# video driver asked for by name in SDL_VIDEODRIVER is the player's own
# choice).
play: check-display
	$(if $(GAME_DIR),,$(error no home folder (HOME is not set) for the players' game folder; set HOME, or GAME_DIR=FOLDER))
	build/data/lexaton-data game --source data --out "$(GAME_DIR)"
	cd "$(GAME_DIR)" && "$(CURDIR)/build/lexaton"

check-display: build
	$(if $(DISPLAY)$(WAYLAND_DISPLAY)$(SDL_VIDEODRIVER),,$(error no display: the game needs a window, and neither DISPLAY nor WAYLAND_DISPLAY is set))

test: deps-test
	@$(MAKE) --no-print-directory web
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLEXATON_SANITIZE=ON -DLEXATON_WEB_PAGE=$(CURDIR)/build/web
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest -j $(JOBS) --output-on-failure
	@if command -v clang++ >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory fuzz-build && \
	  cd build/fuzz && ctest -j $(JOBS) --output-on-failure; \
	else echo "clang++ not found: the fuzz targets ran with the built-in driver only"; fi
	@$(MAKE) --no-print-directory windows-test

# The libFuzzer programs (clang), in build/fuzz.
fuzz-build:
	cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Debug -DLEXATON_SANITIZE=ON -DLEXATON_LIBFUZZER=ON -DLEXATON_WINDOW=OFF
	cmake --build build/fuzz -j $(JOBS) --target fuzzers

fuzz-long: deps-test
	@$(MAKE) --no-print-directory fuzz-build
	tests/fuzz/run-long build/fuzz $(FUZZ_RUNS) $(JOBS)

bench: deps-bench
	@$(MAKE) --no-print-directory web
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLEXATON_TESTS=OFF -DLEXATON_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	bash bench/run-all

# The player's Debian package, build/deb/lexaton_VERSION_ARCH.deb, with
# its debug symbols (lexaton-dbgsym) and the source package beside it,
# built with the standard tools from a copy of the sources, then all of
# them checked by lintian (an error or a warning fails).
deb: deps-deb
	rm -rf build/deb && mkdir -p build/deb/lexaton
	tar -cf - --exclude=./build --exclude=./.git --exclude=./tests/fuzz/corpus/grown . | tar -xf - -C build/deb/lexaton
	cd build/deb/lexaton && DEB_BUILD_OPTIONS="nocheck parallel=$(JOBS)" dpkg-buildpackage -us -uc
	rm -rf build/deb/lexaton
	lintian --fail-on error,warning --pedantic --info $(if $(filter 0,$(shell id -u)),--allow-root) \
	  build/deb/lexaton_*.changes

# The package installed on a fresh Debian 12 root (debootstrap, as root,
# over the network; minutes) and the game started from it under Xvfb.
deb-check: deb deps-deb-check
	bash tests/package/fresh_root.sh build/deb build/deb-check

# The software centres' screenshot (docs/screenshot.png), drawn by the
# scripted runner on a fresh copy of the game folder and shown at the 4:3
# shape of the monitor.
SHOT_PKGS := $(BUILD_PKGS) netpbm
screenshot: deps-screenshot build
	rm -rf build/screenshot && mkdir -p build/screenshot && cp -r build/dist build/screenshot/game
	build/lexaton-headless --script data/desktop/screenshot.script --dir build/screenshot/game --out build/screenshot
	pngtopnm build/screenshot/screenshot.png | pamscale -xsize 1280 -ysize 960 | pnmtopng -compression 9 >docs/screenshot.png
deps-screenshot:
	$(call install_missing,$(SHOT_PKGS))

# The page in build/web: index.html and its script, lexaton.js, lexaton.wasm, data/, the
# app's manifest, icons/ and its worker sw.js, ready for any static web
# host. The game folder's data files and the icons come from a native build
# of the data tool (build/web-host), the page from emcc (build/web-build).
# A node that is not Debian's finds Debian's acorn only through NODE_PATH.
EMCC_ENV := NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: deps-web
	cmake -S . -B build/web-host -DCMAKE_BUILD_TYPE=Release -DLEXATON_TESTS=OFF -DLEXATON_WINDOW=OFF
	cmake --build build/web-host -j $(JOBS) --target game icons
	$(EMCC_ENV) emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release \
	  -DLEXATON_WEB_DATA=$(CURDIR)/build/web-host/dist -DLEXATON_WEB_ICONS=$(CURDIR)/build/web-host/web-icons \
	  -DLEXATON_WEB_OUT=$(CURDIR)/build/web
	$(EMCC_ENV) cmake --build build/web-build -j $(JOBS)

# The page served on this machine only, for a quick try in a browser.
WEB_PORT ?= 8080
# A port in use is named, with a free one to try instead.
web-serve: web
	@python3 -c 'import socket, sys; s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); \
	  s.bind(("127.0.0.1", int(sys.argv[1])))' $(WEB_PORT) 2>/dev/null || { \
	  free=$$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'); \
	  echo "port $(WEB_PORT) is in use; try WEB_PORT=$$free" >&2; exit 1; }
	@echo "LEXATON at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends the server)"
	@cd build/web && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

# Windows, 64-bit, built with Debian's cross compiler into build/windows:
# LEXATON/ (the programs and the data files side by side, as the portable
# zip holds them), LEXATON-VERSION-windows.zip and LEXATON-setup.exe. SDL2,
# libpng and zlib are built first from Debian's own source packages
# (build/windows-deps, once), the data files and the icon by a build of the
# data tool for this machine (build/windows-host).
WINDOWS_OUT := $(CURDIR)/build/windows
windows: deps-windows
	sh windows/build-deps.sh build/windows-deps $(JOBS)
	cmake -S . -B build/windows-host -DCMAKE_BUILD_TYPE=Release -DLEXATON_TESTS=OFF -DLEXATON_WINDOW=OFF
	cmake --build build/windows-host -j $(JOBS) --target game icons
	cmake -S . -B build/windows-build -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/windows/mingw-w64.cmake \
	  -DCMAKE_FIND_ROOT_PATH=$(CURDIR)/build/windows-deps/prefix -DCMAKE_BUILD_TYPE=Release -DLEXATON_TESTS=OFF \
	  -DLEXATON_HOST_DATA=$(CURDIR)/build/windows-host -DLEXATON_WINDOWS_OUT=$(WINDOWS_OUT)
	cmake --build build/windows-build -j $(JOBS)

# The Windows programs under Wine in Xvfb (a Wine prefix of their own in
# build/windows-test), against the Linux runner and data tool built for
# this machine: the same game folder, replays, cuts and "already running"
# screen, byte for byte; the window opens, a second copy is refused, and a
# printout reaches a CUPS queue through Wine's spooler.
windows-test: windows
	cmake --build build/windows-host -j $(JOBS) --target lexaton-headless
	bash tests/windows/wine_test.sh build/windows/LEXATON build/windows-host . build/windows-test build/windows-build

# The build only: the players' game folder (GAME_DIR) is never touched.
clean:
	rm -rf build
