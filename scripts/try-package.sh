#!/usr/bin/env bash
# Installs the Debian packages as a user would (`apt install ./frecuencias_*.deb
# ./python3-frecuencias_*.deb`) in a fresh minimal Debian 12 root made with debootstrap from the
# Debian archive, and uses them there: frecuencias-cli on the example series, the window under
# Xvfb with the example as its data file, and the Python module from Debian's python3. Needs root
# and the network to the archive; takes a few minutes, so scripts/test.sh does not run it.
#
# Usage: scripts/try-package.sh [PAQUETE.deb PAQUETE-PYTHON.deb]
#        (without them, scripts/package.sh builds both)
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" -eq 0 ] || { echo "scripts/try-package.sh necesita root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || scripts/setup.sh

if [ $# -eq 2 ]; then
    deb=$(realpath "$1")
    python_deb=$(realpath "$2")
elif [ $# -eq 0 ]; then
    scripts/package.sh >/dev/null
    deb=$(ls "$PWD"/build/package/frecuencias_*.deb)
    python_deb=$(ls "$PWD"/build/package/python3-frecuencias_*.deb)
else
    echo "Uso: scripts/try-package.sh [PAQUETE.deb PAQUETE-PYTHON.deb]" >&2
    exit 2
fi

# The Debian archive this machine's apt uses, or Debian's own when none is configured.
mirror=$(grep -hsE '^URIs:.*debian/?$' /etc/apt/sources.list.d/*.sources | head -n 1 | awk '{print $2}' || true)
if [ -z "$mirror" ]; then
    mirror=$(grep -hsE '^deb .*debian/? bookworm' /etc/apt/sources.list | head -n 1 | awk '{print $2}' || true)
fi
mirror=${mirror:-http://deb.debian.org/debian}

mkdir -p build
root=$(mktemp -d "$PWD/build/debian12-root.XXXXXX")
chmod 755 "$root" # apt downloads as its own user
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    umount "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT

fail() {
    echo "FALLO: $*" >&2
    exit 1
}

echo "== debootstrap bookworm desde $mirror =="
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 || fail "debootstrap: $(tail -n 5 "$root.log")"
rm -f "$root.log"
mount -t proc proc "$root/proc"
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
}

echo "== apt install ./$(basename "$deb") ./$(basename "$python_deb") =="
cp "$deb" "$python_deb" "$root/tmp/"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" \
    "/tmp/$(basename "$python_deb")" >/dev/null || fail "apt no pudo instalar los paquetes"

echo "== frecuencias-cli =="
example=/usr/share/doc/frecuencias/examples/caudales_rio_ejemplo.txt
in_root frecuencias-cli --version
in_root frecuencias --version
in_root frecuencias-cli "$example" >"$root/tmp/informe.txt" || fail "frecuencias-cli no analizó el ejemplo"
grep -q 'Numero de Datos = 42' "$root/tmp/informe.txt" || fail "el informe no tiene sus estadísticas"
head -n 12 "$root/tmp/informe.txt"
for page in man1/frecuencias.1.gz man1/frecuencias-cli.1.gz es/man1/frecuencias.1.gz es/man1/frecuencias-cli.1.gz; do
    [ -f "$root/usr/share/man/$page" ] || fail "falta la página de manual $page"
done

echo "== python3 -c 'import frecuencias' =="
# Debian's python3 finds the module by itself, and its MEDIA is the command line's.
media=$(in_root python3 -c 'import frecuencias; print(frecuencias.analizar([782.3, 470.2, 607.3, 425.9, 265.6, 360.1, 502.7, 460.4, 305.6, 715.0]).media)') ||
    fail "python3 no pudo importar frecuencias o analizar la serie"
echo "$media"
head -n 10 "$root$example" >"$root/tmp/diez.txt"
in_root frecuencias-cli --json /tmp/diez.txt | in_root python3 -c '
import json, sys, frecuencias
values = [float(line) for line in open("/tmp/diez.txt", encoding="utf-8")]
cli = [row["media"] for row in json.load(sys.stdin)["rows"]]
sys.exit(list(frecuencias.analizar(values).media) != cli)' ||
    fail "la media del módulo no es, bit a bit, la de frecuencias-cli --json"

echo "== frecuencias bajo Xvfb =="
# Only to run the window: an X server and the tools to find its window and take a picture.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb x11-utils x11-apps \
    >/dev/null || fail "apt no pudo instalar Xvfb"
chroot "$root" /usr/bin/Xvfb :71 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -S "$root/tmp/.X11-unix/X71" ] && break
    sleep 0.1
done
[ -S "$root/tmp/.X11-unix/X71" ] || fail "Xvfb no arrancó"
chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY=:71 \
    frecuencias "$example" >"$root/tmp/ventana.log" 2>&1 &
app_pid=$!
shown=
for _ in $(seq 100); do
    if in_root env DISPLAY=:71 xwininfo -root -tree 2>/dev/null | grep -q '"Cálculo de Frecuencias"'; then
        shown=yes
        break
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "la ventana terminó: $(cat "$root/tmp/ventana.log")"
    sleep 0.1
done
[ -n "$shown" ] || fail "la ventana no apareció: $(cat "$root/tmp/ventana.log")"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "la ventana terminó: $(cat "$root/tmp/ventana.log")"
in_root env DISPLAY=:71 xwd -root -silent >build/try-package.xwd
if [ -x /usr/bin/convert ]; then
    /usr/bin/convert build/try-package.xwd build/try-package.png && rm -f build/try-package.xwd
    echo "Captura de la ventana: build/try-package.png"
fi
echo "Los paquetes se instalan y los dos programas y el módulo de Python funcionan en Debian 12."
