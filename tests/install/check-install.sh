#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installed
# program runs from there and that everything the desktop needs is in place.
set -euo pipefail
build="$1"; examples="$2"
prefix="$(mktemp -d)"; trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/rigmere share/rigmere/fonts/IBMPlexSans-Regular.ttf share/rigmere/fonts/OFL.txt \
         share/mime/packages/rigmere.xml share/applications/rigmere.desktop; do
  [[ -e "$prefix/$f" ]] || { echo "missing after install: $f"; exit 1; }
done
grep -q '^MimeType=.*application/x-clearcom-cca;' "$prefix/share/applications/rigmere.desktop"
for type in application/x-clearcom-cca application/x-digico-ses application/x-digico-ddr text/x-netgear-switch-config; do
  grep -q "<mime-type type=\"$type\">" "$prefix/share/mime/packages/rigmere.xml" || { echo "type not declared: $type"; exit 1; }
done
out="$(cd "$prefix" && "$prefix/bin/rigmere" --csv devices "$examples/festival-stage.xml" devices.csv)"
[[ "$out" == "wrote devices.csv" ]] || { echo "unexpected output: $out"; exit 1; }
[[ -s "$prefix/devices.csv" ]]
