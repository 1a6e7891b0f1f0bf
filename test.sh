#!/usr/bin/env bash
# ./test.sh                  formatting, all tests optimised and under the sanitizers, and the game in a real window
# ./test.sh screens [LANG]   a picture of every screen and dialog, in build/release/screens/
# ./test.sh bench [ARGS]     the benchmarks
# ./test.sh tidy             clang-tidy over src/
# ./test.sh fuzz NAME [SECONDS]   one fuzz target of fuzz/, ten minutes unless told otherwise
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
source tools/common.sh

check_formatting() {
    find src tests bench fuzz \( -name '*.h' -o -name '*.cpp' \) -print0 |
        xargs -0 -n 40 -P "$(nproc)" clang-format-19 --dry-run --Werror
}

# run_tests PRESET [CTEST ARGUMENT...]
run_tests() {
    ctest --test-dir "build/$1" --parallel "$(nproc)" --output-on-failure --no-tests=error "${@:2}"
}

case ${1:-all} in
    all | screens | bench | tidy | fuzz) install_packages all ;;&
    all)
        check_formatting
        build release
        run_tests release
        build sanitize
        run_tests sanitize
        ;;
    screens)
        build release screens_tests
        VINTARO_SCREENS_LANGUAGE=${2:-en} run_tests release --label-regex '^screens$'
        echo "The pictures are in build/release/screens/."
        ;;
    bench)
        build release vintaro-bench
        build/release/vintaro-bench "${@:2}"
        ;;
    tidy)
        build release vintaro_base
        find src -name '*.cpp' -print0 | xargs -0 -n 4 -P "$(nproc)" clang-tidy-19 -p build/release --quiet
        ;;
    fuzz)
        name=${2:?name a fuzz target}
        build fuzz "${name}_fuzzer"
        mkdir -p "build/fuzz/corpus/$name"
        "build/fuzz/${name}_fuzzer" -max_total_time="${3:-600}" -artifact_prefix=build/fuzz/ \
            "build/fuzz/corpus/$name" "fuzz/corpus/$name"
        ;;
    *)
        sed -n 's/^# //p' "$(basename "$0")" | grep '^\./test' >&2
        exit 2
        ;;
esac
