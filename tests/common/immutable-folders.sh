#!/bin/sh
# Test fixture: folders whose files may be rewritten but in which no file may
# be created or removed (chattr +i; the tests run as root, and permission
# bits do not hold root back). Each holds "kept.txt".
#   immutable-folders.sh setup ROOT NAME...   make ROOT/NAME for each NAME
#   immutable-folders.sh cleanup ROOT         remove ROOT and everything in it
# Where chattr is not available (scripts/install-deps.sh installs it) or the
# file system does not keep the flag, the folders stay ordinary and the tests
# that need them fail, saying so.
set -u
action=$1
root=$2
shift 2
release() {
  [ -d "$root" ] && for folder in "$root"/*; do chattr -i "$folder" 2>/dev/null; done
  rm -rf "$root"
}
case $action in
  setup)
    release
    for name in "$@"; do
      mkdir -p "$root/$name"
      printf 'old\r\n' >"$root/$name/kept.txt"
      chattr +i "$root/$name" 2>/dev/null || echo "chattr +i failed: $root/$name stays an ordinary folder"
    done
    ;;
  cleanup) release ;;
esac
exit 0
