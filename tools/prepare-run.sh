#!/usr/bin/env bash
# Prepares the working directory the programs run in: DATA.ENV naming the demo data
# directory beside it. Files a user already has there are never overwritten.
# With --reset it asks first, then builds the demo data directory afresh from demo/:
# nothing of the changed kitchen is kept; DATA.ENV, PRINTER.ENV and print/ stay.
#   tools/prepare-run.sh [--reset] BUILD RUN_DIR
set -euo pipefail

reset=false
if [ "${1:-}" = --reset ]; then
  reset=true
  shift
fi
if [ $# -ne 2 ] || [ -z "$2" ]; then
  echo "usage: tools/prepare-run.sh [--reset] BUILD RUN_DIR" >&2
  exit 2
fi
build=$1
run_dir=$2

# Anything but y or yes keeps the kitchen, an empty answer too.
confirm_reset() {
  echo "The demo kitchen in $run_dir/data goes back to what demo/ ships: every food, dish, plan,"
  echo "order and setting changed there is lost. DATA.ENV, PRINTER.ENV and the printouts in print/ stay."
  local answer=""
  read -r -p "Put the demo kitchen back? [y/N] " answer || true
  case $answer in
    [yY] | [yY][eE][sS]) return 0 ;;
    *) return 1 ;;
  esac
}

if $reset; then
  if ! confirm_reset; then
    echo "The demo kitchen stays as it is."
    exit 0
  fi
  rm -rf "$run_dir/data"
fi
mkdir -p "$run_dir/data"
if [ ! -e "$run_dir/DATA.ENV" ]; then
  printf 'data\\\r\n' > "$run_dir/DATA.ENV"
fi
"$build/bin/mkdemo" "$(dirname "$0")/../demo" "$run_dir/data"
if $reset; then
  echo "The demo kitchen is as shipped again."
fi
