#!/usr/bin/env bash
# Makes a software update file the unit accepts: the body, a 512-byte trailer of "model=NAME" and
# "version=N" (NUL-terminated, padded with NUL) and the RSA/SHA-1 signature of both (128 bytes,
# so a 1024-bit key).
#   scripts/sign-update.sh --new-key DIR
#       makes a key pair: DIR/update.pem (private, mode 0600) and DIR/update.pub.pem, the public
#       half a build is given with -DORNAX_UPDATE_KEY=DIR/update.pub.pem
#   scripts/sign-update.sh [--key KEY.pem] [--model NAME] [--version N] BODY OUT.BIN
#       signs BODY into OUT.BIN with KEY.pem (default: the host build's test key); NAME is the
#       unit's model as its update files name it (default "all", any model), N its version
#       (default 2400; a file of the version the unit runs is not offered)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
usage() { sed -n '2,12s/^# \{0,1\}//p' "$0" >&2; exit 1; }

if [ "${1:-}" = "--new-key" ]; then
  [ $# = 2 ] || usage
  mkdir -p "$2"
  (umask 077 && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out "$2/update.pem" 2>/dev/null)
  openssl pkey -in "$2/update.pem" -pubout -out "$2/update.pub.pem"
  echo "sign-update: $2/update.pem (private), $2/update.pub.pem (public)"
  exit 0
fi

key="$top/tests/fixtures/update_test_key.pem" model=all version=2400
while [ $# -gt 2 ]; do
  case "$1" in
    --key) key="$2" ;;
    --model) model="$2" ;;
    --version) version="$2" ;;
    *) usage ;;
  esac
  shift 2
done
[ $# = 2 ] || usage
case "$version" in '' | *[!0-9]*) echo "sign-update: the version is a number" >&2; exit 1 ;; esac
body="$1" out="$2"
[ -f "$body" ] || { echo "sign-update: no file $body" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# the trailer: the two texts, then NUL up to 512 bytes
printf 'model=%s\0version=%s\0' "$model" "$version" >"$work/trailer"
[ "$(stat -c %s "$work/trailer")" -le 512 ] || { echo "sign-update: the model name is too long" >&2; exit 1; }
truncate -s 512 "$work/trailer"
cat "$body" "$work/trailer" >"$work/part"
openssl dgst -sha1 -sign "$key" -out "$work/sig" "$work/part"
if [ "$(stat -c %s "$work/sig")" != 128 ]; then
  echo "sign-update: the signature is not 128 bytes: the key must be RSA of 1024 bits" >&2
  exit 1
fi
cat "$work/part" "$work/sig" >"$out"
echo "sign-update: $out (model $model, version $version, signed with $key)"
