# The front door. CMake does the building: see CMakeLists.txt and CMakePresets.json.

TOOLCHAIN := g++ cmake ninja-build
SOURCES = $(shell find platform encoding driver agent host tests -name '*.h' -o -name '*.cpp')
JOBS := $(shell nproc)
SCRIPT := examples/tour

.PHONY: all run test bench lint format clean
.NOTPARALLEL:

all:
	@scripts/require $(TOOLCHAIN)
	@test -f build/build.ninja || cmake --preset release >/dev/null
	@cmake --build --preset release

run: all
	@SPOORLOGDIR=build build/korvane-host "$(SCRIPT)"

test:
	@scripts/require $(TOOLCHAIN) libgtest-dev libgmock-dev
	@cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize
	ctest --preset sanitize --parallel $(JOBS)

bench: all
	@scripts/require valgrind
	@scripts/bench build/korvane-host

lint:
	@scripts/require $(TOOLCHAIN) libgtest-dev libgmock-dev clang-format clang-tidy
	@cmake --preset sanitize >/dev/null
	@clang-format --dry-run --Werror $(SOURCES)
	@printf '%s\n' $(filter %.cpp,$(SOURCES)) | xargs -P $(JOBS) -n 1 \
	  clang-tidy -p build/sanitize --quiet \
	  --extra-arg=-fno-caret-diagnostics --extra-arg=-Wno-unknown-warning-option
	@echo 'lint: clean'

format:
	@scripts/require clang-format
	@clang-format -i $(SOURCES)

clean:
	rm -rf build
