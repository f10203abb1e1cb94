#!/bin/sh
# Seeds of fuzz_update_verify: update files signed with the test key ($1), as the card carries
# them: a body with its trailer, an empty body (640 bytes), and a signed file padded after its
# signature as a serial transfer's last block leaves it.
set -e
sign() {  # body size, trailer texts, output
  head -c "$1" /dev/urandom > part
  printf "$2" > texts
  head -c 512 /dev/zero >> texts
  head -c 512 texts >> part
  openssl dgst -sha1 -sign "$KEY" -out sig part
  cat part sig > "$3"
  rm part texts sig
}
KEY="$1"
sign 3000 'model=all\0version=2400\0' signed_body
sign 0 'model=GANNET7\0version=2321\0' signed_empty_body
sign 1500 'version=3000\0model=all\0' signed_padded
head -c 100 /dev/zero | tr '\0' '\032' >> signed_padded
