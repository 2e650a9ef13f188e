# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The hello developers
# Draws startup_bench --csv output: each program's per-round ratios to the
# floor, as a box and its points, on one logarithmic axis, over the band of
# the middle half of the floor's second copy's ratios, which is noise alone.
#   gnuplot -e "data='FILE'" startup.gp > startup.svg    (FILE is startup.csv if not given)
set terminal svg size 960,540 dynamic font "sans,13" background "white"
set datafile separator ","
if (!exists("data")) data = "startup.csv"

stats data using 2 every ::1 nooutput
programs = int(STATS_max) + 1
stats data using ($2 == 1 ? $5 : 1/0) every ::1 nooutput
noise_low = STATS_lo_quartile
noise_high = STATS_up_quartile

set title "Spawn to exit, per round, as a ratio to the floor\n(shaded: the middle half of the rounds of the floor against a copy of itself, which is noise)"
set ylabel "ratio to the floor (log scale)"
set logscale y
set yrange [0.6:30]
set ytics (0.6, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 2, 3, 4, 5, 7, 10, 15, 20, 30)
set grid ytics lc rgb "#dddddd"
set xrange [0.3:programs + 0.7]
set xtics rotate by 30 right nomirror
set bmargin 7
set key off
set style fill solid 0.25 border
set style boxplot nooutliers
set boxwidth 0.5
set object 1 rect from graph 0, first noise_low to graph 1, first noise_high \
    fc rgb "#f4b183" fs solid 0.4 noborder behind

plot for [i=0:programs - 1] data using (i + 1):($2 == i ? $5 : 1/0) every ::1 \
         with boxplot lc rgb "#4472c4", \
     data using ($2 + 1 + (rand(0) - 0.5) * 0.3):5 every ::1 \
         with points pt 7 ps 0.25 lc rgb "#801f3864", \
     data using ($2 + 1):5:xticlabels(3) every ::1::programs with points pt 7 ps 0.01 lc rgb "#1f3864"
