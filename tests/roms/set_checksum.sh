#!/usr/bin/env bash
# Fills in a LoROM image's checksum. A checksum and its complement always add the same to the sum, as the header's
# placeholders do.
set -euo pipefail
image=$1

sum=$(od -An -v -tu1 "$image" | awk '{ for (i = 1; i <= NF; ++i) sum += $i } END { print sum % 65536 }')
bytes=$(printf '\\x%02x' $((~sum & 255)) $((~sum >> 8 & 255)) $((sum & 255)) $((sum >> 8)))
printf '%b' "$bytes" | dd of="$image" bs=1 seek=$((0x7FDC)) conv=notrunc status=none
