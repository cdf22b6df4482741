#!/usr/bin/env bash
# Runs scripts/check_levels on small trees made here, one case at a time: each case gives the
# level list, the build's order and one include, and says whether the check must pass.
set -uo pipefail
checker=$(cd "$(dirname "$0")/../../scripts" && pwd)/check_levels
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run_case NAME EXPECTED_STATUS RUKO_LEVELS FILE INCLUDE
run_case() {
  local name=$1 expected=$2 build=$3 file=$4 include=$5 tree="$work/$1"
  mkdir -p "$tree/low/a" "$tree/high" "$tree/localdb/one" "$tree/localdb/two"
  cat > "$tree/CMakeLists.txt" <<CMAKE
# Levels, lowest first.
#   localdb/one/   the first stage
#   localdb/two/   the second stage
#   low/           a low level
#   high/          a high level
cmake_minimum_required(VERSION 3.25)
set(RUKO_LEVELS $build)
CMAKE
  echo 'foreach(dir one two)' > "$tree/localdb/CMakeLists.txt"
  for h in low/a/a.h high/h.h localdb/one/one.h localdb/two/two.h; do : > "$tree/$h"; done
  mkdir -p "$(dirname "$tree/$file")"
  echo "#include \"$include\"" > "$tree/$file"
  git -C "$tree" init -q && git -C "$tree" add -A
  "$checker" "$tree" > "$tree.out" 2>&1
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL $name: status $status, expected $expected"
    cat "$tree.out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

run_case downward        0 "localdb low high" high/h.cpp        low/a/a.h
run_case same_level      0 "localdb low high" low/a/b.cpp       a.h
run_case stage_downward  0 "localdb low high" localdb/two/t.cpp localdb/one/one.h
run_case system_header   0 "localdb low high" low/x.cpp         sqlite3.h
run_case upward          1 "localdb low high" low/x.cpp         high/h.h
run_case upward_relative 1 "localdb low high" low/a/x.cpp       ../../high/h.h
run_case stage_upward    1 "localdb low high" localdb/one/o.cpp localdb/two/two.h
run_case unknown_folder  1 "localdb low high" other/x.cpp       low/a/a.h
run_case build_order     1 "localdb high low" high/h.cpp        low/a/a.h
run_case build_unlisted  1 "localdb low high extra" high/h.cpp  low/a/a.h

echo "$((10 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
