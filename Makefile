# make play: install what is missing, build, start the game.
# make test: install what is missing, build, run every test through CTest.
# make package: the Debian packages (lifeguard, lifeguard-leaderboard) into $(BUILD).
# make web-serve: builds both, serves the page with the leaderboard on loopback, prints the URL.
# make web: install what the browser build needs, build it into build-web/ (lifeguard.js,
#   .wasm); LIFEGUARD_THIRD_PARTY=DIR takes emscripten's ports, Box2D and Recast
#   from a folder of sources instead of downloading them.
BUILD ?= build
WEB_BUILD ?= build-web
LIFEGUARD_THIRD_PARTY ?=
TYPE ?= RelWithDebInfo
ARGS ?=
JOBS ?= $(shell nproc)

WEB_PORT ?= 8080

.PHONY: play test build setup bench clean package web setup-web web-serve

setup:
	@scripts/setup

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

setup-web:
	@scripts/setup --web $(if $(LIFEGUARD_THIRD_PARTY),--third-party $(LIFEGUARD_THIRD_PARTY))

# Configured once (ninja reconfigures by itself when the CMake files change); the
# third-party folder, when given, is kept in the build's cache.
$(WEB_BUILD)/build.ninja:
	scripts/web-env emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  $(if $(LIFEGUARD_THIRD_PARTY),-DLIFEGUARD_THIRD_PARTY=$(abspath $(LIFEGUARD_THIRD_PARTY)))

web: setup-web $(WEB_BUILD)/build.ninja
	scripts/web-env cmake --build $(WEB_BUILD) -j $(JOBS)

# The page and the leaderboard service on one loopback origin (a throwaway secret and database).
web-serve: build web
	scripts/web-serve $(BUILD) $(WEB_BUILD)/page $(WEB_PORT)

play: build
	./$(BUILD)/lifeguard $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Debian keeps games in /usr/games; CPack installs into a staging folder of its own.
package: setup $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DLIFEGUARD_GAME_BINDIR=games
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) build-asan $(WEB_BUILD)
