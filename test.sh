#!/usr/bin/env bash
# Installs what is missing, builds, runs every test; then again with the sanitizers.
source "$(dirname "$0")/scripts/common.sh"
velmora_install_packages build test

# Formatting check: every C++ file must be clang-format clean.
if ! (cd "$VELMORA_ROOT" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror); then
  echo "Des fichiers ne respectent pas .clang-format (clang-format -i pour corriger)." >&2
  exit 1
fi

export QT_QPA_PLATFORM=offscreen TZ=Africa/Ouagadougou LANG=C.UTF-8 LC_ALL=C.UTF-8
jobs="$(nproc)"

# The first pass builds optimised (-O3, as the shipped program), the second with the sanitizers
# (-O0, line tables only: the reports keep their file and line, the build a fifth of its time).
# Both link the tests against shared libraries: the tests do not each copy the program.
velmora_build "$VELMORA_ROOT/build/test" -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON -DVELMORA_SHARED_LIBS=ON
ctest --test-dir "$VELMORA_ROOT/build/test" --output-on-failure -j "$jobs"

velmora_build "$VELMORA_ROOT/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVELMORA_WERROR=ON \
  -DVELMORA_SANITIZE=ON -DVELMORA_SHARED_LIBS=ON
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$VELMORA_ROOT/build/sanitize" --output-on-failure -j "$jobs"
echo "Tous les tests sont passés (build normal et sanitizers)."
