#!/usr/bin/env bash
# make-site.py packs the same bytes with sorvo-pack as without it.
#   packer-agrees.sh PYTHON MAKE_SITE SORVO_PACK FIXTURES SCRATCH
set -euo pipefail
python=$1 script=$2 packer=$3 fixtures=$4 scratch=$5
rm -rf "$scratch" && mkdir -p "$scratch"
printf 'MZ stand-in stub' > "$scratch/stub.exe"
"$python" "$script" --stub "$scratch/stub.exe" --base-url http://127.0.0.1:1 --out "$scratch/own" \
  --program "$scratch/stub.exe" "$fixtures"/*
"$python" "$script" --stub "$scratch/stub.exe" --base-url http://127.0.0.1:1 --out "$scratch/packer" \
  --packer "$packer" --program "$scratch/stub.exe" "$fixtures"/*
diff -r "$scratch/own" "$scratch/packer"
test -s "$scratch/own/sorvo/windows/modules/freedict-eng-fra.exe"
echo "make-site and sorvo-pack agree"
