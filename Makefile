# make run  - install what the editor needs, build it, start it
# make test - install what the tests need too, build everything, run every test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all display configure-editor configure build editor run test bench clean

all: build

# A first configure for the editor alone asks for no test libraries; one
# already made is kept as it is.
configure-editor:
	@./tools/install-deps.sh editor
	@test -f $(BUILD)/build.ninja || $(CMAKE_CONFIGURE) -DKV_TESTS=OFF -DKV_BENCH=OFF

configure:
	@./tools/install-deps.sh test
	$(CMAKE_CONFIGURE) -DKV_TESTS=ON -DKV_BENCH=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the editor needs: the program, quorvex, the metafile drawer and
# the installed data.
editor: configure-editor
	cmake --build $(BUILD) -j $(JOBS) --target kelvarinor

# Said before the build, so no one waits minutes for Qt's own failure.
display:
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "The editor is a desktop program and needs a display: start it in an X11 or Wayland session."; \
	  echo "Neither DISPLAY nor WAYLAND_DISPLAY is set here. 'make editor' builds it without starting it."; \
	  exit 1; \
	fi

run: display editor
	$(BUILD)/bin/kelvarinor

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	$(BUILD)/bin/kv_bench

clean:
	rm -rf $(BUILD)
