#!/usr/bin/env bash
# Builds the two Debian packages with CPack from the binaries already built in <build dir> (no
# compilation) and checks what they hold and declare. Exit code 77 (skipped) without dpkg-deb.
# Usage: check_packages.sh <build dir> <version> <build number> <shared libs: ON|OFF>
set -euo pipefail

build="$1" version="$2" number="$3" shared="$4"
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool est absent (paquet dpkg-dev) : les paquets .deb ne sont pas vérifiés."
    exit 77
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
trap 'echo "ÉCHEC: commande en erreur à la ligne $LINENO" >&2' ERR
failures=0
fail() { echo "ÉCHEC: $*" >&2; failures=$((failures + 1)); }
has_line() { grep -qxF -- "$2" <<<"$1" || fail "$3: ligne « $2 » absente"; }
has_text() { grep -qF -- "$2" <<<"$1" || fail "$3: « $2 » absent"; }

if ! "${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "ÉCHEC: cpack" >&2
  exit 1
fi

arch="$(dpkg --print-architecture)"
desktop_deb="$work/out/velmora_${version}-${number}_${arch}.deb"
server_deb="$work/out/velmora-server_${version}-${number}_${arch}.deb"
for deb in "$desktop_deb" "$server_deb"; do
  [ -f "$deb" ] || { ls "$work/out" >&2; echo "ÉCHEC: $deb absent" >&2; exit 1; }
done

# Paths only, "./usr/bin/velmora" without the leading dot.
contents() { dpkg-deb --contents "$1" | awk '{ print $6 }' | sed 's|^\.||'; }
control_files() { dpkg-deb --ctrl-tarfile "$1" | tar -t | sed 's|^\./||' | grep -v '^$'; }
file_in() { dpkg-deb --fsys-tarfile "$1" | tar -xO ".$2"; }
# The dependencies one per line, without their versions.
depends() { dpkg-deb --field "$1" Depends | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//'; }

# --- velmora ---------------------------------------------------------------------------------
files="$(contents "$desktop_deb")"
has_line "$(dpkg-deb --field "$desktop_deb" Package)" velmora "velmora: Package"
has_line "$(dpkg-deb --field "$desktop_deb" Version)" "${version}-${number}" "velmora: Version"
has_line "$files" /usr/bin/velmora "velmora"
has_line "$files" /usr/share/applications/velmora.desktop "velmora"
for size in 16 24 32 48 64 128 256; do
  has_line "$files" "/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png" "velmora: icône"
done
deps="$(depends "$desktop_deb")"
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6sql6 libsodium23 libc6 libqt6sql6-sqlite \
  qt6-qpa-plugins; do
  has_line "$deps" "$dep" "velmora: Depends"
done
# No maintainer script: installing or removing the program never touches the users' data.
control="$(control_files "$desktop_deb")"
for script in preinst postinst prerm postrm; do
  if grep -qx "$script" <<<"$control"; then fail "velmora: script $script présent"; fi
done

entry="$(file_in "$desktop_deb" /usr/share/applications/velmora.desktop)"
for line in "[Desktop Entry]" "Type=Application" "Name=Velmora" "Exec=velmora" "Icon=velmora" \
  "Categories=Office;Finance;"; do
  has_line "$entry" "$line" "velmora.desktop"
done
grep -q '^Comment=.*boutiques' <<<"$entry" || fail "velmora.desktop: commentaire en français absent"
if command -v desktop-file-validate >/dev/null; then
  printf '%s\n' "$entry" >"$work/velmora.desktop"
  desktop-file-validate "$work/velmora.desktop" || fail "velmora.desktop: desktop-file-validate"
fi
# The PNG of each folder has the folder's size (width and height from its header).
mkdir -p "$work/root"
dpkg-deb --extract "$desktop_deb" "$work/root"
for size in 16 256; do
  dims="$(od -An -tu1 -j16 -N8 "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png" |
    awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')"
  [ "$dims" = "${size}x${size}" ] || fail "icône ${size}x${size}: image de $dims"
done

# Every library the program needs is found: the system's, and ours inside the package.
if [ "$shared" = ON ]; then
  for lib in libvelmora_core.so libvelmora_ui.so; do
    grep -qx "/usr/lib/.*velmora/$lib" <<<"$files" || fail "velmora: $lib absente"
  done
fi
libraries="$(ldd "$work/root/usr/bin/velmora")"
if grep -q 'not found' <<<"$libraries"; then
  fail "velmora: bibliothèques introuvables depuis le paquet: $(grep 'not found' <<<"$libraries")"
fi
if [ "$shared" = ON ]; then
  grep -q "libvelmora_ui.so => $work/root/usr/bin/../lib/.*velmora/libvelmora_ui.so" <<<"$libraries" ||
    fail "velmora: libvelmora_ui.so n'est pas prise dans le paquet"
fi

# --- velmora-server --------------------------------------------------------------------------
files="$(contents "$server_deb")"
has_line "$(dpkg-deb --field "$server_deb" Package)" velmora-server "velmora-server: Package"
has_line "$(dpkg-deb --field "$server_deb" Version)" "${version}-${number}" "velmora-server: Version"
has_line "$files" /usr/bin/velmora-server "velmora-server"
has_line "$files" /lib/systemd/system/velmora-server.service "velmora-server"
has_line "$files" /etc/default/velmora-server "velmora-server"
deps="$(depends "$server_deb")"
for dep in adduser libqt6core6 libsodium23 libsqlite3-0 libc6; do
  has_line "$deps" "$dep" "velmora-server: Depends"
done
if grep -q '^libqt6widgets6$' <<<"$deps"; then fail "velmora-server: dépend de Qt Widgets"; fi
control="$(control_files "$server_deb")"
for script in postinst prerm postrm conffiles; do
  has_line "$control" "$script" "velmora-server: contrôle"
done
has_line "$(dpkg-deb --ctrl-tarfile "$server_deb" | tar -xO ./conffiles)" /etc/default/velmora-server "velmora-server: conffiles"
postinst="$(dpkg-deb --ctrl-tarfile "$server_deb" | tar -xO ./postinst)"
has_text "$postinst" "adduser --system" "postinst"
has_text "$postinst" 'chmod 0700 "$data"' "postinst"
has_text "$postinst" "systemctl enable velmora-server.service" "postinst"
unit="$(file_in "$server_deb" /lib/systemd/system/velmora-server.service)"
for line in "User=velmora-server" "Environment=VELMORA_SERVER_DATA=/var/lib/velmora-server" \
  'ExecStart=/usr/bin/velmora-server serve $VELMORA_SERVER_OPTIONS' "Restart=on-failure" "KillSignal=SIGTERM" \
  "NoNewPrivileges=yes" "ProtectSystem=strict" "ProtectHome=yes" "PrivateTmp=yes" \
  "ReadWritePaths=/var/lib/velmora-server" "WantedBy=multi-user.target"; do
  has_line "$unit" "$line" "velmora-server.service"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures vérification(s) en échec" >&2
  exit 1
fi
echo "Paquets vérifiés : $(basename "$desktop_deb"), $(basename "$server_deb")"
