#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a fresh machine would see it:
#     check-package.sh BUILD_FOLDER VERSION
# The desktop entry, the AppStream metadata and the package pass their validators without
# errors; the package, unpacked into a temporary root, answers --version and --help.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FALHOU: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "falta o programa $tool (scripts/install-deps.sh)"
done

echo "== cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/quilon_"$version"_*.deb)
[ -f "$deb" ] || fail "o pacote não foi gerado"
dpkg-deb --info "$deb"

echo "== dependencies"
depends=$(dpkg-deb --field "$deb" Depends)
# From dpkg-shlibdeps: the Qt libraries the executable links, and libc.
for lib in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6svg6 libsodium23; do
    grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends sem $lib: $depends"
done
grep -q "libqt6sql6-sqlite" <<<"$depends" || fail "Depends sem o driver SQLite: $depends"

echo "== contents"
root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/quilon \
         usr/share/applications/quilon.desktop \
         usr/share/metainfo/quilon.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/quilon.svg \
         usr/share/man/man1/quilon.1.gz \
         usr/share/doc/quilon/copyright \
         usr/share/doc/quilon/changelog.gz; do
    [ -f "$root/$f" ] || fail "falta /$f"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/quilon.png"
    [ -f "$png" ] || fail "falta $png"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "$(file "$png")"
done
# Nothing of the build or the tests goes along.
extra=$(cd "$root" && find . -type f | grep -Ev '^\./usr/(bin/quilon|share/(applications|metainfo|icons|man|doc)/)' || true)
[ -z "$extra" ] || fail "arquivos a mais no pacote: $extra"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/quilon.desktop" ||
    fail "desktop-file-validate"

echo "== appstreamcli validate"
# It fails on warnings too (the id "quilon" is not reverse-DNS); only errors count here.
as_out=$(appstreamcli validate --no-net --no-color \
             "$root/usr/share/metainfo/quilon.metainfo.xml" 2>&1) || true
echo "$as_out"
grep -q "Validation" <<<"$as_out" || fail "appstreamcli validate não respondeu"
! grep -Eq "^E:|errors: [0-9]" <<<"$as_out" || fail "appstreamcli validate achou erros"

echo "== manual page"
man_text=$(zcat "$root/usr/share/man/man1/quilon.1.gz" | MANWIDTH=200 man -l - 2>&1)
for word in "--dados PASTA" "backup" "restaurar ARQUIVO.bck" "migrar --para postgresql" \
            "--para sqlite PASTA" "--substituir" "importar PASTA_OU_ARQUIVO.bck" \
            "--help" "--version"; do
    grep -qF -- "$word" <<<"$man_text" || fail "a página de manual não fala de $word"
done

echo "== lintian"
# Errors fail; warnings are shown.
lintian --fail-on error "$deb" || fail "lintian achou erros"

echo "== the unpacked program"
run() {
    env -u LD_LIBRARY_PATH HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" QT_QPA_PLATFORM=offscreen \
        "$root/usr/bin/quilon" "$@"
}
mkdir -p "$work/home"
out=$(run --version) || fail "quilon --version terminou com $?"
[ "$out" = "Quilon $version" ] || fail "quilon --version disse: $out"
out=$(run --help) || fail "quilon --help terminou com $?"
grep -q "^Uso: quilon \[--dados PASTA\]" <<<"$out" || fail "quilon --help disse: $out"
grep -q "restaurar ARQUIVO.bck" <<<"$out" || fail "quilon --help disse: $out"
echo "package ok: $(basename "$deb")"
