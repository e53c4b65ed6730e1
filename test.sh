#!/usr/bin/env bash
# Builds Orvane (installing what is missing) and runs every test.
#   ./test.sh              the normal build
#   ./test.sh --sanitize   the AddressSanitizer + UndefinedBehaviorSanitizer build
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
dir="$root/build"; opts=()
tracer_retry=0
if [[ "${1:-}" == "--sanitize" ]]; then
  dir="$root/build-asan"; opts=(-DORVANE_SANITIZE=ON); shift
  # The leak checker's own tracer can crash at exit beside the software GL driver's threads (the test
  # itself has passed by then): fewer driver threads, and one more try when that is what went wrong.
  export LP_NUM_THREADS=0
  tracer_retry=1
fi
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$dir" "${opts[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$dir"
if ctest --output-on-failure --parallel "$(nproc)" "$@"; then exit 0; fi
if [[ $tracer_retry == 1 ]] && grep -q "LeakSanitizer has encountered a fatal error" Testing/Temporary/LastTest.log; then
  echo "test.sh: the leak checker's tracer failed; running the failed tests once more" >&2
  exec ctest --rerun-failed --output-on-failure
fi
exit 1
