#!/usr/bin/env bash
# Makes the Debian package from an already built tree and checks it: the files
# it installs, the dependencies found from the linked libraries, the menu
# entry, the file type, the icons, the copyright file, the packaged programs
# themselves (hardened and stripped), and lintian.
#
# Usage: check-package.sh BUILD_DIR [WITH_CLI: 1 when varnel-cli is built]
set -euo pipefail

build="$(cd "$1" && pwd)"
with_cli="${2:-0}"
test_data="$(cd "$(dirname "$0")/../data" && pwd)"

for tool in cpack dpkg-architecture dpkg-deb dpkg-shlibdeps desktop-file-validate xmllint update-mime-database file readelf lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-package: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 77
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

echo "== cpack"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb="$(ls "$work"/out/*.deb)"
echo "$(basename "$deb")"

echo "== contents"
dpkg-deb -c "$deb" | tee "$work/contents" | awk '{print $1, $6}'
expected=(
  ./usr/bin/varnel
  ./usr/bin/varnel-module-sim
  ./usr/share/applications/varnel.desktop
  ./usr/share/mime/packages/varnel.xml
  ./usr/share/man/man1/varnel.1.gz
  ./usr/share/man/man1/varnel-module-sim.1.gz
  ./usr/share/doc/varnel/copyright
  ./usr/share/doc/varnel/changelog.Debian.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/varnel.png"
             "./usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-varnel-settings.png")
done
if [ "$with_cli" = 1 ]; then
  expected+=(./usr/bin/varnel-cli ./usr/share/man/man1/varnel-cli.1.gz ./usr/libexec/varnel/varnel-cli-sheet)
fi
# The plug-ins, in the program's folder of the multiarch library folder.
plugin_dir="./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/varnel"
expected+=("$plugin_dir/varnel-printing.so" "$plugin_dir/varnel-zip.so")
[ "$with_cli" = 1 ] && expected+=("$plugin_dir/varnel-cli-module.so")
for path in "${expected[@]}"; do
  grep -q " $path\$" "$work/contents" || bad "the package lacks $path"
done
# A helper is no command: nothing in /usr/bin but the three programs.
awk '$6 ~ /^\.\/usr\/bin\/./ {print $6}' "$work/contents" \
  | grep -v -x -E '\./usr/bin/(varnel|varnel-module-sim|varnel-cli)' && bad "other files in /usr/bin"
# Nothing outside /usr, and no directory that others cannot read.
awk '{print $6}' "$work/contents" | grep -v -E '^\./(usr(/.*)?)?$' && bad "files outside /usr"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print}' "$work/contents" | grep . && bad "directories without mode 755"

echo "== control"
dpkg-deb -f "$deb" Package Version Architecture Depends | tee "$work/control"
depends="$(dpkg-deb -f "$deb" Depends)"
# The plug-ins' libraries count too: Qt Print Support and libzip; and Qt's
# Polish texts and the sheet's font, which no library links.
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6printsupport6 libzip4 zlib1g \
  qt6-translations-l10n fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || bad "Depends does not name $lib"
done

dpkg-deb -x "$deb" "$work/root"
root="$work/root"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/varnel.desktop" || bad "desktop-file-validate"
grep -qx 'Exec=varnel %f' "$root/usr/share/applications/varnel.desktop" || bad "the menu entry does not pass the file"
grep -qx 'MimeType=application/x-varnel-settings;' "$root/usr/share/applications/varnel.desktop" || bad "MimeType"

echo "== xmllint and update-mime-database"
mime="$root/usr/share/mime/packages/varnel.xml"
xmllint --noout "$mime" || bad "xmllint"
mkdir -p "$work/mime/packages"
cp "$mime" "$work/mime/packages/"
XDG_DATA_DIRS="$work:/usr/share" update-mime-database "$work/mime" 2>&1 | tee "$work/mime.log"
[ -s "$work/mime.log" ] && bad "update-mime-database complained"
grep -q '^50:application/x-varnel-settings:\*\.orv$' "$work/mime/globs2" || bad "the glob *.orv"
# Known by the name alone: the zlib header that every zlib stream shares claims no file.
grep -a -q 'x-varnel-settings' "$work/mime/magic" && bad "the file type has a magic"

echo "== copyright"
copyright="$root/usr/share/doc/varnel/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || bad "copyright is not machine-readable"
grep -qx 'License: GPL-3.0-or-later' "$copyright" || bad "copyright does not name GPL-3.0-or-later"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || bad "copyright does not point to the licence's text"
grep -q '@[A-Z_]*@' "$copyright" && bad "copyright was not filled in"

echo "== icons"
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/varnel mimetypes/application-x-varnel-settings; do
    info="$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/$icon.png")"
    [[ "$info" == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || bad "$icon at $size: $info"
  done
done

echo "== the packaged programs"
version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/varnel" --version)"
[ "$(head -1 <<<"$version")" = "Varnel $(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')" ] \
  || bad "varnel --version said: $version"
grep -q '^Licencja GPL-3.0-or-later' <<<"$version" || bad "varnel --version does not name the licence"
"$root/usr/bin/varnel-module-sim" --help >/dev/null || bad "varnel-module-sim --help"
programs=("$root/usr/bin/varnel" "$root/usr/bin/varnel-module-sim")
if [ "$with_cli" = 1 ]; then
  programs+=("$root/usr/bin/varnel-cli" "$root/usr/libexec/varnel/varnel-cli-sheet")
  "$root/usr/bin/varnel-cli" --version | grep -q '^Licencja GPL-3.0-or-later' || bad "varnel-cli --version"
  "$root/usr/libexec/varnel/varnel-cli-sheet" --help </dev/null >/dev/null || bad "varnel-cli-sheet --help"
  # varnel-cli finds its helper where the package puts it.
  env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/varnel-cli" sheet "$test_data/every-kind.orv" -o "$work/sheet.pdf" \
    || bad "varnel-cli sheet from the package"
  head -c 5 "$work/sheet.pdf" 2>/dev/null | grep -q '^%PDF-' || bad "varnel-cli sheet wrote no PDF"
  # The module's commands come from their plug-in, found where the package
  # puts it; the program itself starts without Qt Serial Port.
  "$root/usr/bin/varnel-cli" ports >/dev/null || bad "varnel-cli ports from the package"
  readelf -d "$root/usr/bin/varnel-cli" | grep -q 'NEEDED.*\[libQt6SerialPort\.' && bad "varnel-cli loads Qt Serial Port at start"
  readelf -d "$root/$plugin_dir/varnel-cli-module.so" | grep -q 'NEEDED.*\[libQt6SerialPort\.' ||
    bad "varnel-cli-module.so does not need Qt Serial Port"
fi
plugins=("$root/$plugin_dir/varnel-printing.so" "$root/$plugin_dir/varnel-zip.so")
[ "$with_cli" = 1 ] && cli_plugins=("$root/$plugin_dir/varnel-cli-module.so") || cli_plugins=()
for program in "${programs[@]}" "${plugins[@]}" "${cli_plugins[@]}"; do
  readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || bad "$program is not linked with -z now"
  readelf -S "$program" | grep -q ' \.comment ' && bad "$program keeps its .comment section"
done
# Printing and the zip archive are loaded when first used, not at start.
needed="$(readelf -d "$root/usr/bin/varnel" | grep NEEDED)"
for lib in libQt6PrintSupport libzip; do
  grep -q "\[$lib\." <<<"$needed" && bad "varnel loads $lib at start"
done
readelf -d "${plugins[0]}" | grep -q 'NEEDED.*\[libQt6PrintSupport\.' || bad "varnel-printing.so does not need Qt Print Support"
readelf -d "${plugins[1]}" | grep -q 'NEEDED.*\[libzip\.' || bad "varnel-zip.so does not need libzip"
for plugin in "${plugins[@]}" "${cli_plugins[@]}"; do
  [ "$(stat -c %a "$plugin")" = 644 ] || bad "$plugin has mode $(stat -c %a "$plugin")"
done
# The program finds them there: the tests' probe loads them as the program
# does, from the packaged program's folder.
probe="$build/tests/app/plugin_probe"
if [ -x "$probe" ]; then
  cp "$probe" "$root/usr/bin/plugin_probe"
  "$root/usr/bin/plugin_probe" varnel-printing varnel-zip || bad "the plug-ins are not found where the package puts them"
  rm "$root/usr/bin/plugin_probe"
fi

echo "== lintian"
lintian --fail-on error --allow-root --tag-display-limit 0 "$deb" | tee "$work/lintian.log" || bad "lintian reports errors"
for tag in hardening-no-bindnow hardening-no-relro binary-has-unneeded-section copyright- maintscript-calls-ldconfig; do
  grep -q " $tag" "$work/lintian.log" && bad "lintian: $tag"
done

exit "$fail"
