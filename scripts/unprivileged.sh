#!/usr/bin/env bash
# Runs the tests whose outcome depends on rights (thread classes, file modes, the settings file)
# once more as an ordinary user: CI runs as root, and root may do what a user's program may not.
# Builds the tests into build/ where needed (scripts/build.sh --tests), then copies the test
# programs, with the resource libraries and help files beside them, into a scratch directory that
# belongs to that user, so that no directory on the way to the checkout has to be open to it.
#
# To add tests, add a line to the list below: a test program of build/ and a gtest filter.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --tests

tests=(
    "classlib_core_tests IThread.*:IProfile*"
    "startup_tests *"
    "mainwindow_tests MainWindowTest.*Save*"
    "panes_tests *"
    "filepane_tests *"
    "jobs_tests *"
    "codec_tests CodecTest.PartThatCannotBeCreated*:OutputFaultTest.*"
    "claims_tests *"
)
# Programs the tests start beside themselves (another instance's jobs).
helpers=(claimholder)

user=65534
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp build/*.dll build/*.hlp "$scratch"/
for entry in "${tests[@]}"; do
    cp "build/${entry%% *}" "$scratch"/
done
for helper in "${helpers[@]}"; do
    cp "build/$helper" "$scratch"/
done
mkdir -m 700 "$scratch/tmp"
run_as_user=()
if [ "$(id -u)" = 0 ]; then
    chown -R "$user:$user" "$scratch"
    run_as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups)
fi

status=0
for entry in "${tests[@]}"; do
    program=${entry%% *}
    filter=${entry#* }
    echo "== $program ($filter)${run_as_user:+ as user $user}"
    (cd "$scratch" && "${run_as_user[@]}" env HOME="$scratch" TMPDIR="$scratch/tmp" \
        XDG_RUNTIME_DIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen \
        "./$program" --gtest_filter="$filter" --gtest_brief=1) || status=1
done
exit $status
