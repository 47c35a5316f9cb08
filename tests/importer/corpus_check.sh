#!/usr/bin/env bash
# Fetches NASM's test sources (once, into the build tree) and runs the import round trip over
# them; exit 77 (skipped) with the reason when the source package cannot be had.
# Usage: corpus_check.sh SOURCE_DIR BUILD_DIR IMPORTER_CORPUS_PROGRAM
set -uo pipefail
src=$1 build=$2 program=$3
tests="$("$src/scripts/fetch-nasm-tests.sh" "$build")"
status=$?
if [ $status -ne 0 ]; then
    echo "importer corpus skipped: NASM's test sources are not available"
    exit 77
fi
exec "$program" "$tests"
