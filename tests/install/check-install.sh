#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installed
# program runs from there and that everything the desktop needs is in place.
set -euo pipefail
build="$1"; examples="$2"
prefix="$(mktemp -d)"; trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/rigmere libexec/rigmere-qt share/rigmere/fonts/IBMPlexSans-Regular.ttf share/rigmere/fonts/OFL.txt \
         share/mime/packages/rigmere.xml share/applications/rigmere.desktop \
         share/icons/hicolor/scalable/apps/rigmere.svg; do
  [[ -e "$prefix/$f" ]] || { echo "missing after install: $f"; exit 1; }
done
grep -q '^MimeType=.*application/x-clearcom-cca;' "$prefix/share/applications/rigmere.desktop"
grep -qx 'Icon=rigmere' "$prefix/share/applications/rigmere.desktop"
for type in application/x-clearcom-cca application/x-digico-ses application/x-digico-ddr text/x-netgear-switch-config; do
  grep -q "<mime-type type=\"$type\">" "$prefix/share/mime/packages/rigmere.xml" || { echo "type not declared: $type"; exit 1; }
done
# The README's main job, run by the installed binary with its installed fonts
# (no fallback warning).
out="$(cd "$prefix" && "$prefix/bin/rigmere" --pdf "$examples/festival-stage.xml" report.pdf \
  --network "$examples/festival-stage-network.json")"
[[ "$out" =~ ^wrote\ report\.pdf\ \([0-9]+\ bytes\)$ ]] || { echo "unexpected output: $out"; exit 1; }
[[ "$(head -c 5 "$prefix/report.pdf")" == "%PDF-" ]]
