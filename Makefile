# make play: install what is missing, build, start the game.
# make test: install what is missing, build, run every test through CTest.
# make package: the Debian packages (lifeguard, lifeguard-leaderboard) into $(BUILD).
BUILD ?= build
TYPE ?= RelWithDebInfo
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: play test build setup bench clean package

setup:
	@scripts/setup

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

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
	rm -rf $(BUILD) build-asan
