#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Velmora.
source "$(dirname "$0")/scripts/common.sh"
velmora_install_packages build
velmora_build "$VELMORA_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Velmora : aucun affichage graphique disponible (DISPLAY non défini) ; lancez ./run.sh depuis une session graphique." >&2
  exit 2
fi
exec "$VELMORA_ROOT/build/release/src/velmora" "$@"
