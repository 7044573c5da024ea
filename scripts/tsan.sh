#!/bin/bash
# Builds the job, claim, pane, dialog and thread-carrier tests with the thread sanitizer into
# build-tsan/ and runs them. Any report fails the run (scripts/tsan.supp says what is ignored).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_SANITIZE=thread -DOSTREL_BENCH=OFF >/dev/null
tests=(jobs_tests exit_tests exitwait_tests claims_tests filepane_tests dialogs_tests classlib_ui_tests)
cmake --build build-tsan -j8 --target "${tests[@]}" claimholder testresources
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
status=0
for test in "${tests[@]}"; do
    echo "== $test"
    build-tsan/$test --gtest_brief=1 || status=1
done
exit $status
