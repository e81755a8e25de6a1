# The one way the benchmark scripts compare a program with its reference;
# sourced by them, not run.
#
# Both sides are whole processes (or a shell function that starts them),
# run in turns A B A B ..., so that both see the same load at the same
# moment; each pair gives the ratio A / B, and the verdict is taken on the
# median of those ratios. One pair slowed by another job on the machine moves
# the median by one place, where it would move a best or an average run.

# time_pairs RUNS SIDE_A SIDE_B: runs one pair unmeasured (caches, first
# page faults), then RUNS measured pairs, each side with its output thrown
# away. Prints "A_MS B_MS RATIO": the median milliseconds of each side and
# the median of the per-pair ratios. Fails when a side fails.
time_pairs() {
  local runs=$1 side_a=$2 side_b=$3 run start middle end times=""
  "$side_a" > /dev/null || { echo "$side_a failed" >&2; return 1; }
  "$side_b" > /dev/null || { echo "$side_b failed" >&2; return 1; }
  for ((run = 0; run < runs; run++)); do
    start=${EPOCHREALTIME/./}
    "$side_a" > /dev/null || { echo "$side_a failed" >&2; return 1; }
    middle=${EPOCHREALTIME/./}
    "$side_b" > /dev/null || { echo "$side_b failed" >&2; return 1; }
    end=${EPOCHREALTIME/./}
    times+="$((middle - start)) $((end - middle))"$'\n'
  done
  medians_of_pairs <<< "$times"
}

# first_paint_us DRIVER: microseconds from starting a window benchmark driver
# to the end of its first paint, which the driver prints (ns since the epoch)
# before it ends.
first_paint_us() {
  local start shown
  start=${EPOCHREALTIME/./}
  shown=$(QT_QPA_PLATFORM=offscreen "$1" 2>/dev/null) || { echo "$1 failed" >&2; return 1; }
  echo $((shown / 1000 - start))
}

# paint_pairs RUNS DRIVER_A DRIVER_B: time_pairs for window drivers, each side
# timed from its start to the end of its first paint (first_paint_us).
paint_pairs() {
  local runs=$1 a=$2 b=$3 run times="" time_a time_b
  first_paint_us "$a" > /dev/null && first_paint_us "$b" > /dev/null || return 1
  for ((run = 0; run < runs; run++)); do
    time_a=$(first_paint_us "$a") && time_b=$(first_paint_us "$b") || return 1
    times+="$time_a $time_b"$'\n'
  done
  medians_of_pairs <<< "$times"
}

# medians_of_pairs: reads lines "A B" (any unit) and prints "A B RATIO" with
# A and B the medians of each column divided by 1000 (microseconds to
# milliseconds) and RATIO the median of A / B per line.
medians_of_pairs() {
  awk 'function median(values, count,   i, j, swap) {
         for (i = 2; i <= count; i++)
           for (j = i; j > 1 && values[j - 1] > values[j]; j--) { swap = values[j]; values[j] = values[j - 1]; values[j - 1] = swap }
         return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
       }
       NF == 2 && $2 > 0 { n++; a[n] = $1; b[n] = $2; r[n] = $1 / $2 }
       END {
         if (n == 0) exit 1
         printf "%.3f %.3f %.3f\n", median(a, n) / 1e3, median(b, n) / 1e3, median(r, n)
       }'
}

# verdict NAME A_MS REFERENCE_NAME B_MS RATIO GOAL: prints one line with the
# medians and the ratio; fails when the ratio is over the goal.
verdict() {
  awk -v name="$1" -v a="$2" -v ref="$3" -v b="$4" -v r="$5" -v goal="$6" 'BEGIN {
    if (r == "" || b + 0 <= 0) { printf "%-12s no figures\n", name; exit 1 }
    over = r + 0 > goal + 0
    printf "%-12s %9.3f ms   %-10s %9.3f ms   median ratio %.2fx (goal %sx)%s\n", name, a, ref, b, r, goal, over ? "  OVER GOAL" : ""
    exit over
  }'
}

# compare RUNS SIDE_A NAME SIDE_B REFERENCE_NAME GOAL: time_pairs and the
# verdict on its figures; fails when a side failed or the goal is missed.
compare() {
  local runs=$1 side_a=$2 name=$3 side_b=$4 reference=$5 goal=$6 measured a b ratio
  measured=$(time_pairs "$runs" "$side_a" "$side_b") || return 1
  read -r a b ratio <<< "$measured"
  verdict "$name" "$a" "$reference" "$b" "$ratio" "$goal"
}
