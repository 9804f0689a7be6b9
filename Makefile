# The front door. CMake does the building: see CMakeLists.txt and CMakePresets.json.

TOOLCHAIN := g++ cmake ninja-build
SOURCES = $(shell find platform encoding driver agent host tests -name '*.h' -o -name '*.cpp')
JOBS := $(shell nproc)
SCRIPT := examples/tour
# Off, so that a newer compiler's new warning stops no user. The tests and CI have it on.
WERROR := OFF
# Each version lays code out and warns in its own way. Debian 12 and 13 both have this one.
CLANG_FORMAT := clang-format-19
CLANG_TIDY := clang-tidy-19

.PHONY: all run test bench lint format clean
.NOTPARALLEL:

all:
	@scripts/require $(TOOLCHAIN)
	@cmake --preset release -DKORVANE_WERROR=$(WERROR) >/dev/null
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
	@scripts/require $(TOOLCHAIN) libgtest-dev libgmock-dev $(CLANG_FORMAT) $(CLANG_TIDY)
	@cmake --preset sanitize >/dev/null
	@$(CLANG_FORMAT) --dry-run --Werror $(SOURCES)
	@printf '%s\n' $(filter %.cpp,$(SOURCES)) | xargs -P $(JOBS) -n 1 \
	  $(CLANG_TIDY) -p build/sanitize --quiet \
	  --extra-arg=-fno-caret-diagnostics --extra-arg=-Wno-unknown-warning-option
	@echo 'lint: clean'

format:
	@scripts/require $(CLANG_FORMAT)
	@$(CLANG_FORMAT) -i $(SOURCES)

clean:
	rm -rf build
