#!/usr/bin/env bash
# Installs what is missing, builds a Release build, starts the backup server when it is not
# running yet, and starts Velmora.
source "$(dirname "$0")/scripts/common.sh"
velmora_install_packages build
# VELMORA_UPDATE_PUBLIC_KEY (from "velmora-server keygen"), when set, makes a build that runs signed updates only.
velmora_build "$VELMORA_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
  ${VELMORA_UPDATE_PUBLIC_KEY:+"-DVELMORA_UPDATE_PUBLIC_KEY=$VELMORA_UPDATE_PUBLIC_KEY"}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Velmora : aucun affichage graphique disponible (DISPLAY non défini) ; lancez ./run.sh depuis une session graphique." >&2
  exit 2
fi

# The backup server on this machine (127.0.0.1:8000, the program's default address), so that
# backups work out of the box. On its first use it gets one account, whose password is printed
# once. It keeps running after the program closes; its log is build/release/velmora-server.log.
server="$VELMORA_ROOT/build/release/server/velmora-server"
if ! "$server" status >/dev/null 2>&1; then
  if [ -z "$("$server" user list 2>/dev/null)" ]; then
    echo "Serveur de sauvegarde : première utilisation, création du compte « sauvegarde »."
    "$server" user add sauvegarde --generate-password
    echo "Utilisez ce compte dans l'écran « Backups » de Velmora."
  fi
  nohup "$server" serve >>"$VELMORA_ROOT/build/release/velmora-server.log" 2>&1 &
  for _ in $(seq 50); do
    "$server" status >/dev/null 2>&1 && break
    sleep 0.1
  done
  "$server" status >/dev/null 2>&1 || echo "Serveur de sauvegarde : démarrage impossible (voir build/release/velmora-server.log)." >&2
fi

exec "$VELMORA_ROOT/build/release/src/velmora" "$@"
