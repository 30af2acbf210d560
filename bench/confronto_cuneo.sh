#!/usr/bin/env bash
# Whole Cuneo conversions of two builds of the test driver compared as a user
# would compare them: the same 200 000-line source (the shape of
# bench/IT/cuneo_bench.cpp), each run writing a new document, the two builds
# alternating in the same minutes. Prints the load before and after, the
# median wall and CPU (user + sys) time of each, the ratio of the medians and
# each pair's ratio, and checks that both wrote the same document.
#   bench/confronto_cuneo.sh DRIVER_A DRIVER_B [PAIRS]
set -euo pipefail
a=$1
b=$2
coppie=${3:-12}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$dir/cuneo.txt" <<'PY'
import sys
out = open(sys.argv[1], 'wb')
w = lambda s: out.write(s.encode('latin-1'))
w("Capitolo\tGruppo\tVoce\tArt.\tSub\tDescrizione\tU.M.\tPrezzo\r\n")
for i in range(200000):
    f1, f2 = "G%d" % (i // 400), str(i // 40 % 100)
    m = i % 40
    f3 = str(12 if 2 <= m <= 6 else m + 10)
    if m == 0: w("\t\t\t\t\tOPERE %d - Capitolo %d\r\n" % (i // 400, i // 40))
    elif m == 1: w("01\t%s\t%s\tA\t\tSottocapitolo %d\t\t\r\n" % (f1, f2, i))
    elif m == 2: w("01\t%s\t%s\t%s\t\tLavorazione di prova numero %d\tsegue\x85\t\t\r\n" % (f1, f2, f3, i))
    elif m == 3: w("01\t%s\t%s\t%s\t\tcontinuazione del testo\t\t0\r\n" % (f1, f2, f3))
    elif m in (4, 5, 6):
        w("01\t%s\t%s\t%s\t%s\tmisura %d\tm\xb2\t1.234,5%d\r\n" % (f1, f2, f3, chr(ord('a') + m - 4), i, i % 10))
    else:
        w("01\t%s\t%s\t%s\t\tVoce di elenco prezzi numero %d con descrizione estesa del lavoro\tm\xb3\t%d,%d\r\n"
          % (f1, f2, f3, i, i % 1000, i % 100))
PY
caption="Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO"
echo "carico prima: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$coppie"); do
  for chi in A B; do
    if [[ $chi == A ]]; then d=$a; else d=$b; fi
    mkdir -p "$dir/$chi"
    rm -f "$dir/$chi"/*
    sync
    /usr/bin/time -f "$chi %e %U %S" -a -o "$dir/tempi" "$d" --caption "$caption" --source "$dir/cuneo.txt" \
      --output-dir "$dir/$chi" --output-name documento > /dev/null
  done
done
echo "carico dopo: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$dir/tempi" <<'PY'
import statistics as st, sys
r = {'A': [], 'B': []}
for l in open(sys.argv[1]):
    p = l.split()
    if len(p) == 4 and p[0] in r: r[p[0]].append((float(p[1]), float(p[2]) + float(p[3])))
for k, v in r.items():
    print("%s: mediana %.3f s, CPU %.3f s" % (k, st.median(x[0] for x in v), st.median(x[1] for x in v)))
print("A / B: %.2f" % (st.median(x[0] for x in r['A']) / st.median(x[0] for x in r['B'])))
print("coppie:", " ".join("%.2f" % (x[0] / y[0]) for x, y in sorted(zip(r['A'], r['B']), key=lambda c: c[0][0] / c[1][0])))
PY
cmp "$dir/A/documento.XQXE" "$dir/B/documento.XQXE" && echo "documenti uguali"
