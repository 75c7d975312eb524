# Shared by run.sh and test.sh. Installs the missing Debian packages of the given kinds.
set -euo pipefail

VELMORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

velmora_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

velmora_install_packages() {
  local kinds="$*" missing=() kind pkg
  while read -r kind pkg; do
    case "$kind" in ''|'#'*) continue ;; esac
    [[ " $kinds " == *" $kind "* ]] || continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$VELMORA_ROOT/scripts/packages.txt"
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installation des paquets manquants : ${missing[*]}"
    velmora_sudo apt-get update -qq
    velmora_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
}

velmora_build() { # <build dir> <cmake args...>
  local dir="$1"; shift
  cmake -S "$VELMORA_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}
