#!/usr/bin/env bash
# Runs every benchmark of one binary once, each family at the first size it
# lists (the smallest), so that a benchmark that no longer runs fails the
# test suite. Timings are not looked at.
set -euo pipefail
# Each benchmark takes one iteration of its smallest size (bench/provabreve.h).
export TARIVOX_BENCH_PROVA=1
bin=$1
mapfile -t tutti < <("$bin" --benchmark_list_tests)
declare -A visti=()
filtro=""
for t in "${tutti[@]}"; do
  famiglia=${t%%/*}
  [[ -n ${visti[$famiglia]:-} ]] && continue
  visti[$famiglia]=1
  esc=$(printf '%s' "$t" | sed 's/[][\.^$*+?(){}|]/\\&/g')
  filtro+="|^${esc}\$"
done
[[ -n $filtro ]] || { echo "smoke: $bin lists no benchmark" >&2; exit 1; }
uscita=$("$bin" --benchmark_filter="${filtro#|}" --benchmark_min_time=0.001 2>&1) || { printf '%s\n' "$uscita"; exit 1; }
printf '%s\n' "$uscita"
# A benchmark that stops with an error does not change the exit code.
if grep -q "ERROR OCCURRED" <<<"$uscita"; then exit 1; fi
