#!/bin/sh
# Makes the other encodings of the host-file fixture from its UTF-8 form (with a
# byte-order mark, CR LF). The results are committed; run this after editing the source.
set -eu
cd "$(dirname "$0")"
src=host-plan.utf8bom.txt
tail -c +4 "$src" | iconv -f UTF-8 -t CP932 > host-plan.cp932.txt
{ printf '\377\376'; tail -c +4 "$src" | iconv -f UTF-8 -t UTF-16LE; } > host-plan.utf16le.txt
{ printf '\376\377'; tail -c +4 "$src" | iconv -f UTF-8 -t UTF-16BE; } > host-plan.utf16be.txt
