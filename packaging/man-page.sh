#!/bin/sh
# Writes a program's manual page from its --help, compressed as Debian wants it.
#   man-page.sh PROGRAM SECTION VERSION "ONE-LINE DESCRIPTION" OUT.gz
set -eu
program=$1 section=$2 version=$3 name=$4 out=$5
help2man --no-info --no-discard-stderr --section="$section" --version-string="$version" \
  --name="$name" --output="$out.tmp" "$program"
gzip -9n -c "$out.tmp" >"$out"
rm -f "$out.tmp"
