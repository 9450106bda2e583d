#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installed
# program runs from there and that everything the desktop needs is in place;
# then makes the Debian package and checks what it holds and depends on.
set -euo pipefail
build="$1"; examples="$2"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
installed="$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)"
for f in bin/rigmere libexec/rigmere-qt share/rigmere/fonts/IBMPlexSans-Regular.ttf share/rigmere/fonts/OFL.txt \
         share/mime/packages/rigmere.xml share/applications/rigmere.desktop \
         share/icons/hicolor/scalable/apps/rigmere.svg share/doc/rigmere/LICENSE.tabler-icons; do
  [[ -e "$prefix/$f" ]] || { echo "missing after install: $f"; exit 1; }
done
grep -q '^MimeType=.*application/x-clearcom-cca;' "$prefix/share/applications/rigmere.desktop"
grep -qx 'Icon=rigmere' "$prefix/share/applications/rigmere.desktop"
# A launch from the desktop shows its feedback until the first window ends it.
grep -qx 'StartupNotify=true' "$prefix/share/applications/rigmere.desktop"
for type in application/x-clearcom-cca application/x-digico-ses application/x-digico-ddr text/x-netgear-switch-config; do
  grep -q "<mime-type type=\"$type\">" "$prefix/share/mime/packages/rigmere.xml" || { echo "type not declared: $type"; exit 1; }
done

# The README's main job, run by the installed binary with its installed fonts
# (no fallback warning).
out="$(cd "$work" && "$prefix/bin/rigmere" --pdf "$examples/festival-stage.xml" report.pdf \
  --network "$examples/festival-stage-network.json")"
[[ "$out" =~ ^wrote\ report\.pdf\ \([0-9]+\ bytes\)$ ]] || { echo "unexpected output: $out"; exit 1; }
[[ "$(head -c 5 "$work/report.pdf")" == "%PDF-" ]]

# What a desktop makes of files with the installed types: a database built
# from them and the freedesktop.org base types alone, so other programs'
# types on this machine play no part. A plain zip or gzip stays what it is;
# the types of our own are known by name, sessions and switch configurations
# also by their first bytes.
cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/"
XDG_DATA_DIRS="$prefix/share" PKGSYSTEM_ENABLE_FSYNC=0 update-mime-database "$prefix/share/mime"
mkdir -p "$work/files" "$work/data-home"
printf 'not a report\n' > "$work/files/entry.txt"
(cd "$work/files" && cmake -E tar cf plain.zip --format=zip entry.txt && gzip -k entry.txt)
cp "$work/files/plain.zip" "$work/files/plain-zip"
cp "$work/files/entry.txt.gz" "$work/files/plain-gzip"
cp "$examples/tour-show.ses" "$work/files/session"
cp "$examples/switch-stage-managed.cfg" "$work/files/managed-config"
cp "$examples/switch-monitor-smart.cfg" "$work/files/smart-config"
cp "$examples/switch-foh-avui.cfg" "$work/files/avui-config"
type_of() {
  XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$work/data-home" GIO_USE_VFS=local \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
expect_type() {
  local seen; seen="$(type_of "$1")"
  [[ "$seen" == "$2" ]] || { echo "$1: file type $seen, expected $2"; exit 1; }
}
expect_type "$work/files/plain.zip" application/zip
expect_type "$work/files/plain-zip" application/zip
expect_type "$work/files/entry.txt.gz" application/gzip
expect_type "$work/files/plain-gzip" application/gzip
expect_type "$work/files/session" application/x-digico-ses
for f in managed-config smart-config avui-config; do expect_type "$work/files/$f" text/x-netgear-switch-config; done
while IFS= read -r -d '' f; do
  case "$f" in
    *.cca) expect_type "$f" application/x-clearcom-cca ;;
    *.ses) expect_type "$f" application/x-digico-ses ;;
    *.ddr) expect_type "$f" application/x-digico-ddr ;;
    *.cfg) expect_type "$f" text/x-netgear-switch-config ;;
    *.zip) expect_type "$f" application/zip ;;
    *.xml) expect_type "$f" application/xml ;;
    *.json) expect_type "$f" application/json ;;
    *.csv) expect_type "$f" text/csv ;;
    *.txt) expect_type "$f" text/plain ;;
    *.sh|*.cpp) ;;  # the generators of the examples
    *) echo "no expected file type for the example $f"; exit 1 ;;
  esac
done < <(find "$examples" -type f -print0)

# The Debian package holds exactly what the install does, under /usr, and
# names the libraries it needs.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
deb="$work/package/rigmere_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { echo "no package $deb; made: $(ls "$work/package")"; exit 1; }
packaged="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort)"
[[ "$packaged" == "$installed" ]] || { echo "package and install differ:"; diff <(echo "$installed") <(echo "$packaged"); exit 1; }
listing="$(dpkg-deb -c "$deb")"
grep -Eq '^-rwxr-xr-x root/root .* \./usr/bin/rigmere$' <<<"$listing" || { echo "bin/rigmere: $listing"; exit 1; }
grep -Eq '^-rwxr-xr-x root/root .* \./usr/libexec/rigmere-qt$' <<<"$listing"
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == rigmere && "$(field Version)" == "$version" && "$(field Section)" == sound ]] ||
  { echo "unexpected control fields:"; dpkg-deb --info "$deb"; exit 1; }
[[ -n "$(field Maintainer)" ]]
# A short description and a long one under it.
[[ "$(field Description | wc -l)" -ge 2 ]] || { echo "no long description"; exit 1; }
depends="$(dpkg-deb --info "$deb" | sed -n 's/^ Depends: //p')"
needed="$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6network6; do
  grep -qxF "$library" <<<"$needed" || { echo "Depends names no $library: $depends"; exit 1; }
done
