#!/usr/bin/env bash
# The Debian package of this build: made by CPack into a temporary folder, unpacked with
# dpkg-deb -x, and its veldora-cli run from there. (scripts/package makes the Release package
# and checks it with lintian.) Argument: the build folder.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# gzip: the test's package is thrown away, no need for xz's time.
(cd "$build" && cpack -G DEB -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null) || fail "cpack"
deb=$(ls "$work"/out/veldora_*_amd64.deb) || fail "no veldora_<version>_amd64.deb"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n libc6 libzip4; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/veldora ./usr/lib/veldora/veldora-cli ./usr/lib/veldora/libveldora-print.so \
            ./usr/lib/veldora/fonts/LiberationSerif-Regular.ttf ./usr/lib/veldora/translations/qtbase_ru.qm \
            ./usr/share/applications/veldora.desktop ./usr/share/mime/packages/veldora.xml \
            ./usr/share/doc/veldora/copyright; do
  grep -q " $path\( ->.*\)\?\$" <<<"$contents" || fail "$path is not in the package"
done

dpkg-deb -x "$deb" "$work/root"
export QT_QPA_PLATFORM=offscreen
cli="$work/root/usr/bin/veldora-cli"
plugins=$("$cli" plugins)
[ -n "$plugins" ] || fail "no plug-ins listed"
"$cli" fill --kind 1 --pdf "$work/order.pdf" >/dev/null
pages=$(pdfinfo "$work/order.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the payment order has $pages pages"
echo "ok: $(basename "$deb")"
