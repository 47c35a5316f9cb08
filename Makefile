# Entry points: `make test` installs what is missing, builds and runs every test through CTest.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
WIN_BUILD ?= build-win
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run bench asan-test fuzz windows-deps windows windows-test \
	windows-dist clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# `make run` starts the program; `make run FILE=x.asm` opens a file in it.
run: build
	@if [ -x $(BUILD)/app/pellicor ]; then $(BUILD)/app/pellicor $(FILE); \
	else $(BUILD)/tools/pellicor_view/pellicor-view $(FILE); fi

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer (CI runs this too).
asan-test: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLICOR_SANITIZE=ON -DPELLICOR_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The libFuzzer targets (clang), each run for FUZZ_SECONDS from its seed corpus; see docs/fuzzing.md.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLICOR_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Windows build: cross-compiled with mingw-w64 into $(WIN_BUILD)/bin beside a cross-built
# nasm.exe; `make windows-test` runs every test program that needs no Qt under Wine.
windows-deps:
	./scripts/install-deps.sh --windows

windows: windows-deps
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	./scripts/build-nasm-windows.sh $(WIN_BUILD)/bin
	cmake --build $(WIN_BUILD) -j $(JOBS)

windows-test: windows
	ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)

# dist/pellicor-<version>-win64.zip: the editor, the assembler and a README, ready to unzip.
windows-dist: windows
	./scripts/package-windows.sh $(WIN_BUILD) dist

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
