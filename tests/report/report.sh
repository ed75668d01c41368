#!/usr/bin/env bash
# The balance report as a user starts it: bad values exit 2 before any session is played, the
# files are byte-identical whatever --jobs is, the CSV columns add up, and SIGINT stops the
# workers and leaves no file behind. Usage: report.sh path/to/kestrony
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli-harness.sh" "$1"

touch "$scratch/a-file"
expect 2 "--sessions" --report "$scratch/r" --sessions 0
expect 2 "--jobs" --report "$scratch/r" --jobs 0
expect 2 "--jobs" --report "$scratch/r" --jobs 1000
expect 2 "--report" --report "$scratch/a-file"
expect 2 "--report" --report "$scratch/a-file/below"
expect 2 "--report needs a folder" --report ""
expect 2 "--seed-base" --report "$scratch/r" --sessions 2 --seed-base 18446744073709551615
expect 2 "drop --screenshot" --report "$scratch/r" --autoplay
[ ! -e "$scratch/r" ] || [ -z "$(ls -A "$scratch/r")" ] || fail "a refused report wrote files"

# The same sessions on one worker and on four.
short=(--sessions 3 --seconds 60 --seed-base 7 --quiet)
"$game" --report "$scratch/one" --jobs 1 "${short[@]}" || fail "the report on one worker failed"
"$game" --report "$scratch/four" --jobs 4 "${short[@]}" || fail "the report on four workers failed"
for f in runs.csv levels.csv report.png report.md; do
    [ -s "$scratch/one/$f" ] || fail "$f is missing or empty"
    cmp -s "$scratch/one/$f" "$scratch/four/$f" || fail "$f differs between --jobs 1 and --jobs 4"
done
leftover="$(find "$scratch/one" "$scratch/four" -name '*.part-*')"
[ -z "$leftover" ] || fail "temporary files left: $leftover"

# The columns parse and add up.
awk -F, '
    NR == FNR {
        if (FNR == 1) { if (NF != 17 || $1 != "session") bad = bad " runs header"; next }
        if (NF != 17) bad = bad " runs row " FNR
        for (i = 1; i <= 17; i++)
            if (i != 5 && i != 7 && $i !~ /^[0-9]+(\.[0-9]+)?$/) bad = bad " runs " FNR ":" i
        if ($2 != $1 + 6) bad = bad " seed of row " FNR
        if ($3 != ++number[$1]) bad = bad " run number of row " FNR
        if ($5 !~ /^(normal|boss|survival)$/ || $7 !~ /^(cleared|lost|unfinished)$/)
            bad = bad " names of row " FNR
        runs[$4]++; total++
        if ($7 == "cleared") cleared[$4]++
        next
    }
    FNR == 1 { if (NF != 14 || $1 != "level") bad = bad " levels header"; next }
    {
        if (NF != 14) bad = bad " levels row " FNR
        if ($3 != runs[$1]) bad = bad " attempts of level " $1
        if ($4 != cleared[$1] + 0) bad = bad " clears of level " $1
        if ($4 > $3 || $4 + $5 + $6 != $3) bad = bad " outcomes of level " $1
        if ($14 < 1 || $14 > 3) bad = bad " sessions of level " $1
        if ($7 != "" && ($7 < 0 || $7 > 1)) bad = bad " rate of level " $1
        summed += $3
    }
    END {
        if (total == 0) bad = bad " no runs"
        if (summed != total) bad = bad " attempts sum to " summed " of " total " runs"
        if (bad != "") { print bad; exit 1 }
    }' "$scratch/one/runs.csv" "$scratch/one/levels.csv" || fail "the CSV files do not add up"
grep -qF "![The balance charts](report.png)" "$scratch/one/report.md" || fail "report.md lacks the chart"

# SIGINT while the sessions play: the workers stop and nothing is written.
"$game" --report "$scratch/stopped" --sessions 6 --seconds 100000 --jobs 2 --quiet &
report=$!
sleep 1
workers="$(ps -o pid= --ppid "$report" | tr -d ' ')"
[ -n "$workers" ] || fail "no worker processes were running"
kill -INT "$report"
wait "$report"
code=$?
[ "$code" -eq 130 ] || fail "an interrupted report exited $code, not 130"
for pid in $workers; do
    ! kill -0 "$pid" 2>/dev/null || fail "worker $pid outlived the report"
done
[ -z "$(ls -A "$scratch/stopped")" ] || fail "an interrupted report left $(ls -A "$scratch/stopped")"

# Ctrl-C in a terminal reaches the workers too; the report still ends as interrupted.
if command -v setsid >/dev/null; then
    setsid "$game" --report "$scratch/group" --sessions 6 --seconds 100000 --jobs 2 --quiet &
    report=$!
    sleep 1
    kill -INT -- "-$report"
    wait "$report"
    code=$?
    [ "$code" -eq 130 ] || fail "a report interrupted with its workers exited $code, not 130"
    [ -z "$(ls -A "$scratch/group")" ] || fail "an interrupted report left $(ls -A "$scratch/group")"
fi

[ "$failures" -eq 0 ] && echo "all report checks passed"
exit "$failures"
