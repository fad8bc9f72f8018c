# make run   installs what is missing, builds and starts the program here
# make test  installs what is missing, builds and runs every test
#            (plain build, sanitizer build, a few seconds of fuzzing, the
#            tidy checks and the layout check), every stage even when one
#            fails, and ends with a summary
# make fuzz  every fuzz target for FUZZ_SECONDS each (600), FUZZ_PARALLEL
#            at once (1), printing the executions each reached
# make fuzz-decoders  every target that decodes outside input (DECODER_FUZZERS)
#            to FUZZ_RUNS executions (10 million), FUZZ_WORKERS processes
#            each (4), one target at a time
# make long  every long mode: 300 kills while saving and a random session of
#            100,000 keys under the sanitizers, make test-long, make fuzz,
#            then make fuzz-decoders
# make test-long  the long runs: many more killed imports, a long session's memory and descriptors,
#                 5,000 farm plans against coinor-cbc and 1,000 against enumeration
# make format / make format-check   rewrites / checks the sources' layout (.clang-format)
# make tidy  the bug-prone and performance checks (.clang-tidy) over the plain
#            build; any warning fails it
# make install   the optimised, stripped program, its manual pages (Italian
#                and English) and its bash completion under $(DESTDIR)$(PREFIX)
# make deb       the Debian package, build-deb/zolmira_VERSION-1_ARCH.deb
# make pictures  draws the README's screens again (docs/pictures/, the transcripts)

# JOBS=N bounds the test runs and, when given, the compiles too (by
# default ctest takes every core and ninja its own choice).
JOBS ?= $(shell nproc)
NINJA := ninja$(if $(filter-out file,$(origin JOBS)), -j $(JOBS))
PREFIX ?= /usr/local
CMAKE_GENERATE := cmake -G Ninja -Wno-dev
# One configuration of build/ for every target that uses it, so that going
# from make run to make test and back rebuilds nothing.
CONFIGURE_PLAIN := $(CMAKE_GENERATE) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLMIRA_WERROR=ON
SOURCES = $(shell git ls-files '*.cpp' '*.h')

FUZZ_SECONDS ?= 600
FUZZ_RUNS ?= 10000000
FUZZ_WORKERS ?= 4
DECODER_FUZZERS := fuzz_key_decoder fuzz_catalogue_csv fuzz_catalogue_export fuzz_command_line \
  fuzz_limits_file fuzz_farm_files fuzz_spreadsheet_number
LONG_KILLS ?= 300
LONG_SESSION_KEYS ?= 100000
SANITIZER_OPTIONS := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps build run test test-plain test-sanitize test-long test-tidy test-format fuzz-build fuzz-brief fuzz fuzz-decoders long long-sanitize format format-check tidy install deb pictures clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@$(CONFIGURE_PLAIN) >/dev/null
	@$(NINJA) -C build zolmira

run: build
	@./build/zolmira

# Each stage leaves its result where the summary reads it; -k runs them all.
test: deps
	@rm -rf build/ctest-junit.xml build-sanitize/ctest-junit.xml build-fuzz/fuzz-results build/tidy-status build/format-status
	-@$(MAKE) --no-print-directory -k test-plain test-sanitize fuzz-brief test-tidy test-format
	@scripts/test-summary.sh plain=build/ctest-junit.xml sanitizers=build-sanitize/ctest-junit.xml \
	  fuzzing=build-fuzz/fuzz-results tidy=build/tidy-status format=build/format-status

test-plain:
	@$(CONFIGURE_PLAIN) >/dev/null
	@$(NINJA) -C build
	cd build && ctest --output-on-failure -j $(JOBS) --output-junit $(CURDIR)/build/ctest-junit.xml

test-sanitize:
	@$(CMAKE_GENERATE) -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZOLMIRA_SANITIZE=ON -DZOLMIRA_BENCH=OFF -DZOLMIRA_WERROR=ON >/dev/null
	@$(NINJA) -C build-sanitize
	cd build-sanitize && $(SANITIZER_OPTIONS) \
	  ctest --output-on-failure -j $(JOBS) --output-junit $(CURDIR)/build-sanitize/ctest-junit.xml

# The tidy checks and the layout check as stages of make test: each leaves
# its exit status where the summary reads it.
test-tidy:
	@$(MAKE) --no-print-directory tidy; status=$$?; echo $$status > build/tidy-status; exit $$status

test-format:
	@mkdir -p build
	@$(MAKE) --no-print-directory format-check; status=$$?; echo $$status > build/format-status; exit $$status

test-long: test-plain
	cd build && ZOLMIRA_LONG_TESTS=1 ctest --output-on-failure -R "command_line_e2e_test|file_safety_e2e_test|LongSession|ExplanationCrossCheck|FarmCrossCheck"

# An optimised build of its own, without tests and benchmarks, installed
# stripped: the program a user runs, not the test build's.
install: deps
	@$(CMAKE_GENERATE) -S . -B build-install -DCMAKE_BUILD_TYPE=Release -DZOLMIRA_TESTS=OFF -DZOLMIRA_BENCH=OFF >/dev/null
	@$(NINJA) -C build-install zolmira
	DESTDIR="$(DESTDIR)" cmake --install build-install --prefix "$(PREFIX)" --strip

# A build of its own: optimised, without tests and benchmarks, so that the
# package never carries what a test build adds.
deb: deps
	@$(CMAKE_GENERATE) -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DZOLMIRA_TESTS=OFF -DZOLMIRA_BENCH=OFF >/dev/null
	@$(NINJA) -C build-deb zolmira
	@cd build-deb && cpack -G DEB
	@ls build-deb/zolmira_*.deb

pictures: deps
	@$(CONFIGURE_PLAIN) >/dev/null
	@$(NINJA) -C build zolmira zolmira_pictures
	@build/tools/pictures/zolmira_pictures examples/catalogo-esempio.csv docs/pictures
	@tools/readme/readme_transcripts.py --write README.md build/tools/pictures/zolmira_pictures \
	  examples/catalogo-esempio.csv build/zolmira

fuzz-build:
	@$(CMAKE_GENERATE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DZOLMIRA_FUZZ=ON -DZOLMIRA_TESTS=OFF -DZOLMIRA_BENCH=OFF -DZOLMIRA_WERROR=ON >/dev/null
	@$(NINJA) -C build-fuzz fuzzers

fuzz-brief: fuzz-build
	@scripts/run-fuzzers.sh build-fuzz 5

fuzz: fuzz-build
	@scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# A bound of 4 hours per target only stops a run that is stuck: on a busy
# machine the command line (every command run, some inputs twice) makes
# some 700 executions a second per process, 10 million in an hour on 4.
fuzz-decoders: fuzz-build
	@FUZZ_RUNS=$(FUZZ_RUNS) FUZZ_WORKERS=$(FUZZ_WORKERS) scripts/run-fuzzers.sh build-fuzz 14400 $(DECODER_FUZZERS)

long: deps long-sanitize test-long fuzz fuzz-decoders

long-sanitize:
	@$(CMAKE_GENERATE) -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZOLMIRA_SANITIZE=ON -DZOLMIRA_BENCH=OFF -DZOLMIRA_WERROR=ON >/dev/null
	@$(NINJA) -C build-sanitize
	$(SANITIZER_OPTIONS) ZOLMIRA_KILLS=$(LONG_KILLS) build-sanitize/tests/catalogue/save_kill_test
	$(SANITIZER_OPTIONS) ZOLMIRA_SESSION_KEYS=$(LONG_SESSION_KEYS) build-sanitize/tests/app/random_session_test

format:
	@clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES)

tidy:
	@$(CONFIGURE_PLAIN) >/dev/null
	@run-clang-tidy -quiet -j $(JOBS) -p build '^$(CURDIR)/(app|catalogue|console|formulation|ui|tests|bench|fuzz|tools)/'

clean:
	rm -rf build build-sanitize build-fuzz build-deb build-install
