#!/usr/bin/env bash
# Builds the Debian package build/package/frecuencias_<versión>_<arquitectura>.deb as a packager
# would (Debian's compiler and linker flags, hardening included, no tests, no warnings as errors),
# then checks what it holds, what it depends on and what lintian says of it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build="$PWD/build/package"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
jobs="$(nproc)"
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" -j "$jobs"
rm -f "$build"/frecuencias_*.deb
(cd "$build" && cpack -G DEB >/dev/null)

shopt -s nullglob
debs=("$build"/frecuencias_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FALLO: cpack no dejó un único paquete en $build" >&2; exit 1; }
deb="${debs[0]}"
fail() {
    echo "FALLO: $deb: $*" >&2
    exit 1
}

# Contents: every file a user needs, each where Debian and the desktop look for it, nothing
# outside /usr, owned by root.
listing=$(dpkg-deb --contents "$deb")
for path in \
    ./usr/bin/frecuencias ./usr/bin/frecuencias-cli \
    ./usr/share/applications/org.frecuencias.Frecuencias.desktop \
    ./usr/share/metainfo/org.frecuencias.Frecuencias.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/frecuencias.png \
    ./usr/share/icons/hicolor/32x32/apps/frecuencias.png \
    ./usr/share/icons/hicolor/scalable/apps/frecuencias.svg \
    ./usr/share/man/man1/frecuencias.1.gz ./usr/share/man/man1/frecuencias-cli.1.gz \
    ./usr/share/man/es/man1/frecuencias.1.gz ./usr/share/man/es/man1/frecuencias-cli.1.gz \
    ./usr/share/doc/frecuencias/copyright ./usr/share/doc/frecuencias/changelog.gz \
    ./usr/share/doc/frecuencias/examples/caudales_rio_ejemplo.txt; do
    grep -q " $path\$" <<<"$listing" || fail "falta $path"
done
outside=$(awk '{print $6}' <<<"$listing" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "archivos fuera de /usr: $outside"
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
[ "$owners" = "root/root" ] || fail "propietarios que no son root/root: $owners"
grep -E '^-rwxr-xr-x .* \./usr/bin/frecuencias(-cli)?$' <<<"$listing" | wc -l | grep -qx 2 ||
    fail "los programas de /usr/bin no son rwxr-xr-x"

# Dependencies: taken from the libraries the programs link, so Qt's widgets and fontconfig must
# be there with a version, the window's fonts too, and nothing of the build (compilers, -dev
# packages, test tools).
depends=$(dpkg-deb --field "$deb" Depends)
each_dependency=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libfontconfig1; do
    grep -q "^$library (>= " <<<"$each_dependency" || fail "Depends no nombra $library: $depends"
done
grep -qx "fonts-liberation2" <<<"$each_dependency" || fail "Depends no nombra fonts-liberation2: $depends"
if grep -qE -- '-dev|gtest|benchmark' <<<"$depends"; then
    fail "Depends nombra paquetes de compilación: $depends"
fi

# lintian: no error or warning, and of the lesser tags only those listed, with their reasons,
# in packaging/lintian-tolerated.txt.
tolerated=$(grep -v -e '^#' -e '^$' packaging/lintian-tolerated.txt | awk '{print $1}' || true)
report=$(lintian --display-info --tag-display-limit 0 "$deb" 2>&1 || true)
unexpected=$(grep -E '^[EWIXP]: ' <<<"$report" | while read -r line; do
    tag=$(awk '{print $3}' <<<"$line")
    grep -qxF -- "$tag" <<<"$tolerated" || echo "$line"
done)
[ -z "$unexpected" ] || fail "lintian:
$unexpected"
echo "Paquete: $deb"
echo "Depends: $depends"
[ -z "$report" ] || echo "lintian (tolerado):
$report"
