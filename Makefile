# The project's front door. `make play` and `make test` install what is missing, build and run.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CI builds treat warnings as errors and keep only line tables as debug info (CI machines have little disk).
ifeq ($(CI),true)
WERROR := -DAGRIMO_WERROR=ON -DAGRIMO_LINE_DEBUG_INFO=ON
endif

.PHONY: deps play test test-asan test-reliability bench fuzz web-build web test-web sim sim-check screenshot-check clean

deps:
	@tools/install-deps

build-dev: deps
	cmake --preset dev $(WERROR) >/dev/null
	cmake --build --preset dev -j $(JOBS)

play: deps
	cmake --preset release $(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS) --target agrimo
	build/release/app/agrimo

test: build-dev
	ctest --preset dev -j $(JOBS)

test-asan: deps
	cmake --preset asan $(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The crash loop (not part of `make test` or CI: it runs for minutes): the player bot on one data folder, cut
# with SIGKILL and SIGTERM at random moments, the store and the save checked after every cut.
ROUNDS ?= 300
test-reliability: deps
	cmake --preset release $(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS) --target agrimo-sim
	tools/crash-loop --rounds $(ROUNDS) --sim build/release/app/agrimo-sim

bench: deps
	cmake --preset release $(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS) --target bench_all
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

# A short whole-game check with the dev build: the tutorial bot must finish the tutorial, random touches must
# keep every invariant (agrimo-sim exits 1 on a broken invariant or a logged error).
sim-check: build-dev
	@d=$$(mktemp -d) && trap 'rm -rf '"$$d" EXIT && \
	build/dev/app/agrimo-sim --bot tutorial --seconds 40 --data-dir $$d/tutorial > $$d/tutorial.json && \
	grep -q '"tutorialStep": 5' $$d/tutorial.json && echo "sim-check: tutorial finished" && \
	build/dev/app/agrimo-sim --bot monkey --seconds 120 --seed 7 --data-dir $$d/monkey > /dev/null && \
	echo "sim-check: monkey kept every invariant"

# The window under Xvfb: the tutorial bot plays ahead headless, then the window continues and takes a picture.
screenshot-check: build-dev
	@d=$$(mktemp -d) && trap 'rm -rf '"$$d" EXIT && \
	xvfb-run -a -s "-screen 0 1080x1920x24" build/dev/app/agrimo --bot tutorial --seconds 20 \
	    --screenshot $$d/shot.png --after 2 --data-dir $$d/save && \
	tools/check-png $$d/shot.png 540 960

web-build:
	tools/install-deps --web
	tools/configure-web $(WERROR)
	NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

# Serves build/web/site on http://127.0.0.1:8080; `make web BIND=0.0.0.0` opens it to the local network.
web: web-build
	tools/serve-web --bind $(or $(BIND),127.0.0.1) --port $(or $(PORT),8080)

test-web: web-build
	cd tests/web && npm test

clean:
	rm -rf build

# libFuzzer over the stored save (the reader alone, and the game's whole start) and over the data loader, each for FUZZ_SECONDS
# with FUZZ_JOBS processes; clang with the address and undefined-behaviour sanitizers. Not part of test or CI.
# The whole-start harness reaches so many code paths that libFuzzer's entropic schedule took half its time: off there.
# Findings (crash-*, leak-*) and the logs land in build/fuzz/run.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps
	cmake --preset fuzz $(WERROR) >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_save fuzz_save_start fuzz_content
	@mkdir -p build/fuzz/run && for h in save save_start content; do \
	    mkdir -p build/fuzz/corpus/$$h && \
	    dict=$$( [ -f fuzz/$$h.dict ] && echo -dict=$(CURDIR)/fuzz/$$h.dict ); \
	    opts=$$( [ $$h = save_start ] && echo -entropic=0 ); \
	    echo "== fuzz_$$h: $(FUZZ_SECONDS) s, $(FUZZ_JOBS) job(s)"; \
	    (cd build/fuzz/run && ../fuzz/fuzz_$$h -max_total_time=$(FUZZ_SECONDS) -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) \
	        -print_final_stats=1 $$opts $$dict ../corpus/$$h $(CURDIR)/fuzz/corpus/$$h) || exit 1; \
	done
