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
# parametric families written to make the BC3 interpreter run away, the
# XQXE document, whose save turns long lists into markup on several threads,
# and the core, FIEBDC-3 and platform tests, which walk every position of
# the tuned loops (writers, BC3 load, code pages).
SANITIZED_TESTS ?= tables_robustness_tests xls_tests registro_tests es_ostili_tests document_tests core_tests es_tests platform_tests

.PHONY: deps configure build run test test-sanitize bench clean

deps:
	bash scripts/setup-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The edition that `make run` starts: IT (the default), FR, EN, ES or PTB.
# Each runs from a folder of its own: a link to the program, the Resources
# and the settings file that names the edition's language.
EDITION ?= IT
EDITIONS := IT FR EN ES PTB
# The program runs on the user's display: the offscreen platform above is
# for the tests, unless the caller asked for it.
RUN_ENV := $(if $(filter file,$(origin QT_QPA_PLATFORM)),env -u QT_QPA_PLATFORM,)

run: build
	$(if $(filter $(EDITION),$(EDITIONS)),,$(error EDITION must be one of: $(EDITIONS)))
	@mkdir -p $(BUILD)/edizioni/$(EDITION)
	@ln -sfn $(abspath $(BUILD))/Source/App/tarivox $(BUILD)/edizioni/$(EDITION)/tarivox
	@ln -sfn $(CURDIR)/Resources $(BUILD)/edizioni/$(EDITION)/Resources
	@printf '[LANGUAGE]\r\nCurLang=%s\r\n' '$(EDITION)' > $(BUILD)/edizioni/$(EDITION)/tarivox.RSYS
	$(RUN_ENV) $(BUILD)/edizioni/$(EDITION)/tarivox $(ARGS)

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
