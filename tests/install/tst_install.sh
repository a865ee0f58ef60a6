#!/usr/bin/env bash
# cmake --install into a temporary prefix: the layout, the desktop entry, the MIME types, and
# the installed veldora-cli at work from there on a machine whose only fonts are DejaVu.
# Arguments: the build folder, the DejaVu-only fontconfig file.
set -euo pipefail
build=$1
dejavu_only=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/veldora bin/veldora-cli lib/veldora/veldora lib/veldora/veldora-cli lib/veldora/libveldora-print.so \
         lib/veldora/kvit3.rtf lib/veldora/plat.rtf lib/veldora/gsp_ru.mdb \
         lib/veldora/fonts/LiberationSerif-Regular.ttf lib/veldora/fonts/LiberationSans-Bold.ttf \
         lib/veldora/fonts/LiberationMono-Italic.ttf lib/veldora/fonts/LICENSE \
         lib/veldora/help/guide.md lib/veldora/help/README.md \
         share/applications/veldora.desktop share/mime/packages/veldora.xml \
         share/icons/hicolor/scalable/apps/veldora.svg share/icons/hicolor/48x48/apps/veldora.png \
         share/icons/hicolor/256x256/apps/veldora.png share/doc/veldora/copyright; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -L "$prefix/bin/veldora" ] || fail "bin/veldora is no link"
[ "$(readlink "$prefix/bin/veldora-cli")" = ../lib/veldora/veldora-cli ] || fail "bin/veldora-cli points elsewhere"
ls "$prefix"/lib/veldora/Plugins/*.dll >/dev/null || fail "no plug-ins installed"
# Only what the program folder needs: no build leftovers.
leftovers=$(find "$prefix/lib/veldora" \( -name CMakeFiles -o -name '*.cmake' -o -name '*.a' -o -name '*_autogen' \) -print)
[ -z "$leftovers" ] || fail "build leftovers installed: $leftovers"

desktop-file-validate "$prefix/share/applications/veldora.desktop" || fail "desktop entry"
grep -qx 'Exec=veldora %f' "$prefix/share/applications/veldora.desktop" || fail "Exec line"
# The MIME types compile, and name both extensions.
update-mime-database "$prefix/share/mime" || fail "update-mime-database"
grep -q 'application/x-veldora-recipient:\*\.gsp' "$prefix/share/mime/globs" || fail "*.gsp glob"
grep -q 'application/x-veldora-payer:\*\.req' "$prefix/share/mime/globs" || fail "*.req glob"

# The installed program through its link: plug-ins found, a one-page receipt in Liberation
# Serif though the machine has only DejaVu.
export QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=$dejavu_only
plugins=$("$prefix/bin/veldora-cli" plugins)
[ -n "$plugins" ] || fail "no plug-ins listed"
"$prefix/bin/veldora-cli" fill --kind 0 --pdf "$prefix/receipt.pdf" >/dev/null
pages=$(pdfinfo "$prefix/receipt.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the receipt has $pages pages"
pdffonts "$prefix/receipt.pdf" | grep -q LiberationSerif || fail "the receipt is not in Liberation Serif"
echo "ok"
