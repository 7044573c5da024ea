#!/usr/bin/env bash
# scripts/start.sh and scripts/build.sh in a checkout of their own whose project only records
# what was built: the start command builds the program alone and starts it, or says at once
# that there is no display (and how to use xvfb-run); the test command builds everything; a
# build/ configured earlier with another generator is used as it is, and one made for another
# checkout is explained. The repository ignores the settings file a first start makes in it.
# Usage: start_build_test.sh SOURCE_DIRECTORY
set -euo pipefail
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repo="$work/checkout"
mkdir -p "$repo/scripts"
cp "$source_dir/scripts/start.sh" "$source_dir/scripts/build.sh" "$repo/scripts/"
cat >"$repo/scripts/install-deps.sh" <<'EOF'
echo "install-deps $*" >>"$(dirname "$0")/../calls"
EOF
cat >"$repo/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Checkout NONE)
option(OSTREL_TESTS "" ON)
option(OSTREL_BENCH "" ON)
file(WRITE ${CMAKE_BINARY_DIR}/template/ostrel "#!/bin/sh\necho started >>\"${CMAKE_SOURCE_DIR}/calls\"\n")
file(CHMOD ${CMAKE_BINARY_DIR}/template/ostrel PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_custom_target(ostrel ALL COMMAND ${CMAKE_COMMAND} -E copy template/ostrel ostrel)
if(OSTREL_TESTS)
    add_custom_target(tests ALL COMMAND ${CMAKE_COMMAND} -E touch tests-built)
endif()
if(OSTREL_BENCH)
    add_custom_target(benchmarks ALL COMMAND ${CMAKE_COMMAND} -E touch benchmarks-built)
endif()
EOF

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
calls() { cat "$repo/calls" 2>/dev/null || true; }

# No display: said at once, nothing installed, built or started.
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$repo/scripts/start.sh" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "start without a display reported success"
[[ "$out" == *"no display"* && "$out" == *"xvfb-run -a bash scripts/start.sh"* ]] ||
    fail "start without a display did not say so with xvfb-run: $out"
[ -z "$(calls)" ] || fail "start without a display went on: $(calls)"

# With a display: the program's packages, the program alone, then the program.
DISPLAY=:4711 bash "$repo/scripts/start.sh" >/dev/null 2>&1 || fail "start with a display failed"
[ "$(calls)" = "install-deps program
started" ] || fail "start with a display: $(calls)"
[ -x "$repo/build/ostrel" ] || fail "the program was not built"
[ ! -e "$repo/build/tests-built" ] && [ ! -e "$repo/build/benchmarks-built" ] ||
    fail "the start command built the tests or benchmarks"

# The test command's build: everything, in the same build directory.
bash "$repo/scripts/build.sh" --tests >/dev/null 2>&1 || fail "build.sh --tests failed"
[ -e "$repo/build/tests-built" ] && [ -e "$repo/build/benchmarks-built" ] || fail "build.sh --tests built no tests"

# A build directory configured before with another generator is used as it is.
rm -rf "$repo/build"
cmake -S "$repo" -B "$repo/build" -G "Unix Makefiles" >/dev/null
bash "$repo/scripts/build.sh" >/dev/null 2>&1 || fail "build.sh on a build/ made with Unix Makefiles failed"
grep -q '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles$' "$repo/build/CMakeCache.txt" || fail "the generator changed"
[ -x "$repo/build/ostrel" ] || fail "nothing built in the build/ made with Unix Makefiles"

# A build directory made for another checkout: what to do.
cp -r "$repo" "$work/copy"
status=0
out=$(bash "$work/copy/scripts/build.sh" 2>&1) || status=$?
[ "$status" -ne 0 ] && [[ "$out" == *"rm -rf build"* ]] || fail "a build/ of another checkout: $out"

# The settings file a first start makes in the checkout is ignored.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$source_dir" check-ignore -q ostrel.ini || fail "ostrel.ini in the repository root is not ignored"
fi
[ $failures -eq 0 ] && echo "start.sh and build.sh built, started and explained as they should"
exit $((failures > 0))
