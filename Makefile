BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: deps configure build run test bench format clean deb

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/src/app/quilon $(ARGS)

# The _pg tests run on a private PostgreSQL server that pg_virtualenv starts for the run (and
# removes after); it sets PGHOST, PGPORT, PGUSER and PGPASSWORD for ctest.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen pg_virtualenv -t ctest --output-on-failure -j$(JOBS)

# Each bench binary prints its own figures and writes them as JSON; the summary pairs every
# operation with its floor from the same run. BENCH_ARGS passes options to every binary.
BENCH_ARGS ?= --benchmark_min_time=0.2
bench: configure
	@cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	@if command -v pg_virtualenv >/dev/null; then \
	    pg_virtualenv -t scripts/run-benchmarks.sh $(BUILD) $(BENCH_ARGS); \
	else \
	    scripts/run-benchmarks.sh $(BUILD) $(BENCH_ARGS); \
	fi

# The Debian package, copied here for `sudo apt install ./quilon_*.deb`.
deb: configure
	@cmake --build $(BUILD) -j$(JOBS) --target quilon quilon_package_files
	@rm -f $(BUILD)/quilon_*.deb quilon_*.deb
	@cd $(BUILD) && cpack -G DEB
	@cp $(BUILD)/quilon_*.deb .
	@ls quilon_*.deb

format:
	@cmake --build $(BUILD) --target format

clean:
	rm -rf $(BUILD)
