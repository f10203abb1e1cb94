#!/bin/sh
# Seeds of fuzz_coastrim: each file of a generated Coastrim card after the digit that picks it.
set -e
"$1" card --coastrim
i=0
for f in setup.bin dqgrddef.bin dqsymls2.bin dq20X.bin dq20A.bin; do
  printf "$i" > "s$i"
  cat "card/TvaleMap/$f" >> "s$i"
  i=$((i + 1))
done
rm -r card
