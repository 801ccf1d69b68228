#!/usr/bin/env bash
# Set-up, build, run and test in one place:
#   bash tools/dev.sh run             installs what is missing, builds the programs, starts mzorv on the
#                                     demo kitchen
#   bash tools/dev.sh reset           asks, then puts the demo kitchen back as shipped
#   bash tools/dev.sh test            installs what is missing, builds, runs every test (also in the
#                                     Release build and under ASan+UBSan), then each fuzz target briefly
#   bash tools/dev.sh fuzz [SECONDS]  runs each fuzz target for SECONDS (60 unless given)
# VAXEL_JOBS sets the builds' and the tests' parallel jobs (all processors unless given).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VAXEL_BUILD:-$root/build}
release_build=${VAXEL_RELEASE_BUILD:-$root/build-release}
asan_build=${VAXEL_ASAN_BUILD:-$root/build-asan}
fuzz_build=${VAXEL_FUZZ_BUILD:-$root/build-fuzz}
run_dir=${VAXEL_RUN_DIR:-$root/run}
packages=(g++ cmake ninja-build make libgtest-dev libgmock-dev googletest libbenchmark-dev tmux clang
          libcairo2-dev fonts-ipafont-gothic poppler-utils libpango1.0-dev fonts-ipaexfont-gothic
          libclang-rt-14-dev locales pkg-config libzip-dev libexpat1-dev libxlsxwriter-dev zip unzip)
# What run starts and what they hand work to; the tests and benchmarks wait for test.
program_targets=(mzorv zorv zorvut kurvex se3 vaxel-print vaxel-import vaxel-kondatehyo mkdemo)
jobs=${VAXEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

has_japanese_locale() { locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; }

# One printout test runs under ja_JP.UTF-8, which a fresh Debian lists in /etc/locale.gen
# but does not generate. Enabled there, it stays when locale-gen runs again.
japanese_locale() {
  has_japanese_locale && return
  echo "generating the locale ja_JP.UTF-8"
  local list=/etc/locale.gen
  [ -e "$list" ] && as_root sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)$/\1/' "$list"
  grep -qx 'ja_JP\.UTF-8 UTF-8' "$list" || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a "$list" >/dev/null
  as_root locale-gen --keep-existing >/dev/null
  has_japanese_locale || { echo "locale-gen did not make ja_JP.UTF-8" >&2; exit 1; }
}

configure() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
}

configure_and_build() {
  configure "$@"
  cmake --build "$1" -j "$jobs"
}

build_programs() {
  configure "$build"
  cmake --build "$build" -j "$jobs" --target "${program_targets[@]}"
}

# The fuzz targets build with clang's libFuzzer, on seeds from the demo kitchen.
fuzz_all() {
  local seconds=$1 demo
  configure_and_build "$build"
  CC=clang CXX=clang++ configure_and_build "$fuzz_build" -DVAXEL_FUZZ=ON -DVAXEL_TESTS=OFF -DVAXEL_BENCH=OFF
  demo=$(mktemp -d)
  "$build/bin/mkdemo" "$root/demo" "$demo"
  "$root/tools/fuzz.sh" "$fuzz_build" "$seconds" "$demo"
  rm -rf "$demo"
}

case "${1:-}" in
  run)
    install_missing
    build_programs
    "$root/tools/prepare-run.sh" "$build" "$run_dir"
    cd "$run_dir"
    exec "$build/bin/mzorv"
    ;;
  reset)
    install_missing
    configure "$build"
    cmake --build "$build" -j "$jobs" --target mkdemo
    exec "$root/tools/prepare-run.sh" --reset "$build" "$run_dir"
    ;;
  test)
    install_missing
    japanese_locale
    configure_and_build "$build"
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
    configure_and_build "$release_build" -DCMAKE_BUILD_TYPE=Release -DVAXEL_BENCH=OFF
    ctest --test-dir "$release_build" --output-on-failure -j "$jobs"
    configure_and_build "$asan_build" -DVAXEL_SANITIZE=ON -DVAXEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
      ctest --test-dir "$asan_build" --output-on-failure -j "$jobs"
    fuzz_all 3
    ;;
  fuzz)
    install_missing
    fuzz_all "${2:-60}"
    ;;
  *)
    echo "usage: bash tools/dev.sh run|reset|test|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
