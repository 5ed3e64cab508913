# make        build only
# make run    install what is missing, build the sample alone, start it (headless tour without a display)
# make test   install what is missing, build, run every test, tell the slowest
# make fuzz-smoke  a 30-second run of every fuzz target (.ci/run does it after make test)
# make test-asan  the same tests built with AddressSanitizer, UBSan and LeakSanitizer
# make fuzz   run every fuzz target for FUZZ_SECONDS each in FUZZ_JOBS parallel jobs (or until
#             FUZZ_RUNS inputs, FUZZ_SECONDS=0 for no time limit), then the sample's random input
# make bench-peers  bench_tabdlg beside the same dialog in Qt 5 and GTK 3 (installs them)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# The random input runs as long, ten minutes when the fuzzers have no time limit.
FUZZ_INPUT_SECONDS ?= $(if $(filter 0,$(FUZZ_SECONDS)),600,$(FUZZ_SECONDS))
FUZZ_JOBS ?= 4
FUZZ_SEED ?= 1000000

.PHONY: all build deps test test-asan fuzz fuzz-build fuzz-smoke run bench bench-peers format braces clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: deps
	@$(MAKE) --no-print-directory $(BUILD)/build.ninja
	@scripts/run-tests.sh $(BUILD) $(JOBS)

# Any sanitizer report ends its test with a failure (as the debug-asan test preset does).
test-asan: deps
	cmake --preset debug-asan -B $(ASAN_BUILD)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The fuzz targets: clang and libFuzzer, building only them and what they use.
$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF

fuzz-build: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz-smoke: deps
	@$(MAKE) --no-print-directory fuzz-build
	fuzz/run.sh --budget $(FUZZ_BUILD) 30

# Every fuzz target for FUZZ_SECONDS in FUZZ_JOBS jobs, then the random input of the sample
# (tests/reliability/input_property_test.cpp) as long: FUZZ_JOBS sequences at
# once, twelve steps each, the screen checked after every step.
fuzz: deps
	@$(MAKE) --no-print-directory fuzz-build build
	FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_RUNS=$(FUZZ_RUNS) fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
	CORVANE_INPUT_SECONDS=$(FUZZ_INPUT_SECONDS) CORVANE_INPUT_SEQUENCES=100000000 CORVANE_INPUT_STEPS=12 \
	CORVANE_INPUT_SCREEN_EVERY=1 CORVANE_INPUT_JOBS=$(FUZZ_JOBS) CORVANE_INPUT_SEED=$(FUZZ_SEED) \
	  $(BUILD)/tests/reliability/input_property_tests

run: deps
	@$(MAKE) --no-print-directory $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target crvn_sam
	@scripts/run-sample.sh $(BUILD)

bench: deps
	@$(MAKE) --no-print-directory build
	@scripts/run-bench.sh $(BUILD)

bench-peers: deps
	@$(MAKE) --no-print-directory build
	@scripts/bench-peers.sh $(BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The brace rule (CONTRIBUTING), applied to the sources named: make braces FILES="a.cpp b.cpp"
braces: $(BUILD)/build.ninja
	clang-tidy -p $(BUILD) --quiet --checks='-*,readability-braces-around-statements' --fix $(FILES)
	clang-format -i $(FILES)

clean:
	rm -rf $(BUILD)
