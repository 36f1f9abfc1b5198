#!/usr/bin/env bash
# Builds the Debian packages build/package/frecuencias_<versión>_<arquitectura>.deb (the programs)
# and build/package/python3-frecuencias_<versión>_<arquitectura>.deb (the Python module) as a
# packager would (Debian's compiler and linker flags, hardening included, for the programs and the
# module alike; no tests, no warnings as errors), then checks what each holds, what it depends on
# and what lintian says of it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build="$PWD/build/package"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DFRECUENCIAS_PYTHON=ON >/dev/null
jobs="$(nproc)"
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)

shopt -s nullglob
debs=("$build"/*.deb)
deb="$build/frecuencias_${version}_${arch}.deb"
python_deb="$build/python3-frecuencias_${version}_${arch}.deb"
[ "${debs[*]}" = "$deb $python_deb" ] ||
    { echo "FALLO: cpack no dejó en $build los paquetes $(basename "$deb") y $(basename "$python_deb"): ${debs[*]}" >&2; exit 1; }
fail() {
    echo "FALLO: $current: $*" >&2
    exit 1
}
# The regular files and links a package holds, one path a line.
files_of() {
    dpkg-deb --contents "$1" | awk '$1 !~ /^d/ {print $6}'
}
# Nothing outside /usr, everything owned by root.
check_placement() {
    local listing outside owners
    listing=$(dpkg-deb --contents "$current")
    outside=$(awk '{print $6}' <<<"$listing" | grep -v -e '^\./$' -e '^\./usr/' || true)
    [ -z "$outside" ] || fail "archivos fuera de /usr: $outside"
    owners=$(awk '{print $2}' <<<"$listing" | sort -u)
    [ "$owners" = "root/root" ] || fail "propietarios que no son root/root: $owners"
}

# The programs' package. Contents: every file a user needs, each where Debian and the desktop
# look for it, and nothing of the Python module, which is the other package's.
current=$deb
check_placement
listing=$(dpkg-deb --contents "$deb")
for path in \
    ./usr/bin/frecuencias ./usr/bin/frecuencias-cli ./usr/libexec/frecuencias/frecuencias-cli-grafico \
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
grep -E '^-rwxr-xr-x .* \./usr/bin/frecuencias(-cli)?$' <<<"$listing" | wc -l | grep -qx 2 ||
    fail "los programas de /usr/bin no son rwxr-xr-x"
stray=$(files_of "$deb" | grep -e '^\./usr/lib/python' -e '/python3-frecuencias/' || true)
[ -z "$stray" ] || fail "contiene archivos del paquete python3-frecuencias: $stray"

# Dependencies: taken from the libraries the programs link, so Qt's widgets and fontconfig must
# be there with a version, the window's fonts too, and nothing of the build (compilers, -dev
# packages, test tools) nor Python.
depends=$(dpkg-deb --field "$deb" Depends)
each_dependency=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libfontconfig1; do
    grep -q "^$library (>= " <<<"$each_dependency" || fail "Depends no nombra $library: $depends"
done
grep -qx "fonts-liberation2" <<<"$each_dependency" || fail "Depends no nombra fonts-liberation2: $depends"
if grep -qE -- '-dev|gtest|benchmark|python' <<<"$depends"; then
    fail "Depends nombra paquetes de compilación o de Python: $depends"
fi

# The module's package, for the interpreter the module was built for. Contents: exactly the
# module, under that interpreter's file name for extensions (its ABI tag), in Debian's folder of
# Python packages and without execute bits, and the package's own licence and history.
current=$python_deb
check_placement
python=$(sed -n 's/^FRECUENCIAS_PYTHON_INTERPRETER:INTERNAL=//p' "$build/CMakeCache.txt")
[ -x "$python" ] || fail "la compilación no registró el intérprete de Python"
suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
python_version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
python_next="${python_version%.*}.$((${python_version#*.} + 1))"
module=./usr/lib/python3/dist-packages/frecuencias$suffix
expected=$(printf '%s\n' "$module" ./usr/share/doc/python3-frecuencias/copyright \
    ./usr/share/doc/python3-frecuencias/changelog.gz | sort)
held=$(files_of "$python_deb" | sort)
[ "$held" = "$expected" ] || fail "contiene
$held
en lugar de
$expected"
grep -qE "^-rw-r--r-- .* ${module//./\\.}\$" <<<"$(dpkg-deb --contents "$python_deb")" ||
    fail "$module no es rw-r--r--"
shared=$(comm -12 <(files_of "$deb" | sort) <(files_of "$python_deb" | sort))
[ -z "$shared" ] || fail "archivos que también tiene $(basename "$deb"): $shared"

# Dependencies: exactly the Python the module was built for, NumPy, and the C and C++ runtime
# libraries from dpkg-shlibdeps; nothing of the window (Qt, fonts) nor of the build.
python_depends=$(dpkg-deb --field "$python_deb" Depends)
each_dependency=$(tr ',' '\n' <<<"$python_depends" | sed 's/^ *//')
for dependency in "python3 (>= $python_version)" "python3 (<< $python_next)" python3-numpy; do
    grep -qxF "$dependency" <<<"$each_dependency" || fail "Depends no nombra $dependency: $python_depends"
done
for library in libc6 libstdc++6; do
    grep -q "^$library (>= " <<<"$each_dependency" || fail "Depends no nombra $library: $python_depends"
done
if grep -qE -- '-dev|gtest|benchmark|qt6|fontconfig|fonts-' <<<"$python_depends"; then
    fail "Depends nombra paquetes de la ventana o de compilación: $python_depends"
fi
[ "$(dpkg-deb --field "$python_deb" Section)" = python ] || fail "la sección no es python"

# The packaged module, stripped as shipped, imports and analyses a series.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$python_deb" "$unpacked"
media=$(PYTHONPATH="$unpacked/usr/lib/python3/dist-packages" PYTHONNOUSERSITE=1 "$python" -c '
import sys, frecuencias
assert frecuencias.__file__.startswith(sys.argv[1]), frecuencias.__file__
r = frecuencias.analizar([782.3, 470.2, 607.3, 425.9, 265.6, 391.4, 512.0, 630.8, 455.1, 702.5])
print(len(r.media), all(a < b for a, b in zip(r.media, r.media[1:])))' "$unpacked") ||
    fail "el módulo empaquetado no se importa o no analiza"
[ "$media" = "9 True" ] || fail "el módulo empaquetado devolvió una media que no crece con el periodo: $media"

# lintian on both packages: no error or warning, and of the lesser tags only those listed, with
# their reasons, in packaging/lintian-tolerated.txt.
tolerated=$(grep -v -e '^#' -e '^$' packaging/lintian-tolerated.txt | awk '{print $1}' || true)
for current in "$deb" "$python_deb"; do
    report=$(lintian --display-info --tag-display-limit 0 "$current" 2>&1 || true)
    unexpected=$(grep -E '^[EWIXP]: ' <<<"$report" | while read -r line; do
        tag=$(awk '{print $3}' <<<"$line")
        grep -qxF -- "$tag" <<<"$tolerated" || echo "$line"
    done)
    [ -z "$unexpected" ] || fail "lintian:
$unexpected"
    echo "Paquete: $current"
    echo "Depends: $(dpkg-deb --field "$current" Depends)"
    [ -z "$report" ] || echo "lintian (tolerado):
$report"
done
