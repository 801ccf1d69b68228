#!/usr/bin/env bash
# Prepares the working directory the programs run in: DATA.ENV naming the demo data
# directory beside it. Files a user already has there are never overwritten.
set -euo pipefail

build=$1
run_dir=$2
mkdir -p "$run_dir/data"
if [ ! -e "$run_dir/DATA.ENV" ]; then
  printf 'data\\\r\n' > "$run_dir/DATA.ENV"
fi
"$build/bin/mkdemo" "$(dirname "$0")/../demo" "$run_dir/data"
