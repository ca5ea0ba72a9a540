#!/usr/bin/env bash
# Checks a built Debian package as a user installing it would meet it: its contents and control
# fields, stripped programs built with Debian's hardening that run from the unpacked tree, manual
# pages that cover the batch program's options and render without warnings, a desktop entry that
# names what the package holds, and lintian with no error and no hardening tag.
# Usage: check_package.sh PACKAGE.deb
set -u
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $what"
  fi
}
field() { dpkg-deb -f "$deb" "$1"; }

version=$(field Version)
arch=$(field Architecture)
check "file name is paneweaver_${version}_${arch}.deb, not $(basename "$deb")" \
  test "$(basename "$deb")" = "paneweaver_${version}_${arch}.deb"

listing=$(dpkg-deb -c "$deb")
for path in usr/bin/paneweaver usr/bin/paneweaver-batch \
            usr/share/man/man1/paneweaver.1.gz usr/share/man/man1/paneweaver-batch.1.gz \
            usr/share/applications/paneweaver.desktop usr/share/icons/hicolor/32x32/apps/paneweaver.xpm \
            usr/share/pixmaps/paneweaver.xpm \
            usr/share/doc/paneweaver/copyright usr/share/doc/paneweaver/changelog.gz; do
  check "dpkg-deb -c lists ./$path" grep -q " \./$path\$" <<<"$listing"
done
check "nothing outside /usr: $(grep -v ' \./usr' <<<"$listing" | grep -v ' \./$')" \
  test -z "$(grep -v ' \./usr' <<<"$listing" | grep -v ' \./$')"

depends=$(field Depends)
for package in fonts-wine libqt6widgets6 libgif7 libc6; do
  check "Depends names $package: $depends" grep -q "\b$package\b" <<<"$depends"
done
for name in Maintainer Section Priority Description; do
  check "control field $name is set" test -n "$(field "$name")"
done

dpkg-deb -x "$deb" "$work/root"
bin=$work/root/usr/bin
for program in paneweaver paneweaver-batch; do
  check "$program is stripped: $(file -b "$bin/$program")" \
    bash -c 'file -b "$1" | grep -q ", stripped"' _ "$bin/$program"
done
# Debian's hardening: position independent, relocations read-only and bound at start, fortified
# libc calls and the stack protector (readelf reads what lintian's hardening tags look for).
for program in paneweaver paneweaver-batch; do
  headers=$(readelf -hldW "$bin/$program" 2>&1)
  symbols=$(readelf --dyn-syms -W "$bin/$program" 2>&1)
  check "$program is position independent" \
    bash -c 'grep -Eq "Type: +DYN" <<<"$1" && grep -Eq "\(FLAGS_1\).*\bPIE\b" <<<"$1"' _ "$headers"
  check "$program binds at start (BIND_NOW)" \
    bash -c 'grep -Eq "\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b" <<<"$1"' _ "$headers"
  check "$program has a GNU_RELRO segment" grep -q "GNU_RELRO" <<<"$headers"
  check "$program calls fortified functions: $(grep -o '__[a-z_]*_chk\b' <<<"$symbols" | sort -u | xargs)" \
    grep -Eq '__[a-z]+_chk\b' <<<"$(grep -v __stack_chk_fail <<<"$symbols")"
  check "$program has the stack protector" grep -q '__stack_chk_fail' <<<"$symbols"
done

check "paneweaver-batch --version says version $version: $("$bin/paneweaver-batch" --version 2>&1)" \
  test "$("$bin/paneweaver-batch" --version 2>&1)" = "paneweaver-batch $version"

mkdir "$work/site"
"$bin/paneweaver-batch" --quiet --gif --out "$work/site" Home "About us" 2>"$work/batch.err"
status=$?
check "the unpacked paneweaver-batch makes a page set (status $status): $(cat "$work/batch.err")" test $status -eq 0
for file in home.html home.gif aboutus.html aboutus.gif windowleftside.gif windowrightside.gif windowbottom.gif; do
  check "the unpacked paneweaver-batch wrote $file" test -s "$work/site/$file"
done

man_dir=$work/root/usr/share/man/man1
for page in paneweaver paneweaver-batch; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_dir/$page.1.gz" 2>&1 >/dev/null)
  check "$page(1) renders without warnings: $warnings" test -z "$warnings"
done
batch_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man_dir/paneweaver-batch.1.gz" 2>/dev/null | col -b)
for option in $("$bin/paneweaver-batch" --help | grep -o -- '--[a-z]\+' | sort -u); do
  check "paneweaver-batch(1) describes $option" grep -Eq -- "^ *(-[a-z], )?$option\b" <<<"$batch_page"
done

desktop=$work/root/usr/share/applications/paneweaver.desktop
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
check "the desktop entry starts a program of the package ($exec_name)" test -x "$bin/$exec_name"
check "the desktop entry's icon $icon_name is in the package" \
  test -f "$work/root/usr/share/icons/hicolor/32x32/apps/$icon_name.xpm"

# The site file: a MIME type for files named paneweaver.json, which the desktop entry opens.
mime_xml=usr/share/mime/packages/paneweaver.xml
check "dpkg-deb -c lists ./$mime_xml" grep -q " \./$mime_xml\$" <<<"$listing"
site_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$work/root/$mime_xml")
check "the MIME type $site_type matches files named paneweaver.json" \
  grep -q '<glob pattern="paneweaver.json"' "$work/root/$mime_xml"
check "the desktop entry passes a file to the program: $(grep '^Exec=' "$desktop")" \
  grep -q '^Exec=[^ ]* %f$' "$desktop"
check "the desktop entry opens $site_type: $(grep '^MimeType=' "$desktop")" \
  grep -q "^MimeType=\(.*;\)\?$site_type;" "$desktop"
if command -v update-mime-database >/dev/null && [ -f /usr/share/mime/packages/freedesktop.org.xml ]; then
  mkdir -p "$work/mime/packages"
  cp "$work/root/$mime_xml" /usr/share/mime/packages/freedesktop.org.xml "$work/mime/packages/"
  update-mime-database "$work/mime" >/dev/null 2>&1
  check "paneweaver.json is $site_type before application/json: $(grep -e paneweaver.json -e ':\*\.json$' "$work/mime/globs2")" \
    awk -F: -v type="$site_type" '$2 == type && $3 == "paneweaver.json" { ours = $1 }
      $2 == "application/json" && $3 == "*.json" { json = $1 } END { exit !(ours > json) }' "$work/mime/globs2"
fi
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate accepts the desktop entry: $(desktop-file-validate "$desktop" 2>&1)" \
    desktop-file-validate "$desktop"
fi

# Its temporaries go with the check's folder.
TMPDIR=$work lintian --display-info --fail-on error "$deb" >"$work/lintian.txt" 2>&1
status=$?
cat "$work/lintian.txt"
check "lintian reports no error (status $status)" test "$status" -eq 0
check "lintian reports no hardening tag" bash -c '! grep -q " hardening-" "$1"' _ "$work/lintian.txt"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
