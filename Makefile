# make play: install what is missing, build, start the game.
# make test: install what is missing, build, run every test through CTest.
BUILD ?= build
TYPE ?= RelWithDebInfo
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: play test build setup bench clean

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

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) build-asan
