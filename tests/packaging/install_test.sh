#!/bin/sh
# `make install` is `cmake --install build --prefix $(PREFIX)` with DESTDIR
# in the environment: both are honoured, the program lands executable in
# bin/ and the manual page, once the tree has one, in share/man/man1/.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1
build_dir=$2
. "$(dirname "$0")/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/root" cmake --install "$build_dir" --prefix /opt/campi >"$work/log" 2>&1
check "cmake --install succeeds" test $? -eq 0
check "the program under DESTDIR/PREFIX/bin" test -x "$work/root/opt/campi/bin/zolmira"
check "nothing outside DESTDIR/PREFIX" test "$(ls -A "$work/root")" = opt -a "$(ls -A "$work/root/opt")" = campi
if [ -f "$source_dir/man/zolmira.1" ]; then
  check "the manual page under DESTDIR/PREFIX/share/man/man1" \
    cmp -s "$source_dir/man/zolmira.1" "$work/root/opt/campi/share/man/man1/zolmira.1"
  exit $failed
fi
[ $failed -eq 0 ] || exit 1
echo "SKIP: man/zolmira.1 is not in the tree yet; its install was not checked"
exit 77
