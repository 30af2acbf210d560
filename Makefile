# Two entry points: `make run` and `make test`. Both set up what they need first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# Forms are tested without a display.
export QT_QPA_PLATFORM ?= offscreen
empty :=
space := $(empty) $(empty)
# The binary readers, and every registered converter, are also run under
# AddressSanitizer and UBSan on cut-short and damaged files, and so are the
# parametric families written to make the BC3 interpreter run away.
SANITIZED_TESTS ?= tables_robustness_tests xls_tests registro_tests es_ostili_tests

.PHONY: deps configure build run test test-sanitize bench clean

deps:
	bash scripts/setup-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/Source/App/tarivox $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) test-sanitize

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARIVOX_SANITIZE=ON -DTARIVOX_GUI=OFF -DTARIVOX_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(SANITIZED_TESTS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -L '^($(subst $(space),|,$(SANITIZED_TESTS)))$$'

bench: build
	@for b in $(BUILD)/bench/*/bench_* $(BUILD)/tests/*/*/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
