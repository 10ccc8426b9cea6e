#!/usr/bin/env bash
# The Debian package: built by CPack, its launcher, metadata and the package itself
# validated (desktop-file-validate, appstreamcli, lintian), its contents as expected.
# On a machine where the tests run as root (CI's, which is thrown away afterwards), it
# is then installed with apt and used by an unprivileged user: a colour saved and the
# history kept across a restart, in the user's own folders, nothing under /usr
# changed; then purged.
#   package.sh <build folder>
source "$(dirname "$0")/lib.sh"
build=$1
id=example.tintora.Tintora
rm -f "$build"/tintora_*.deb # one of an earlier version would be taken for this one
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(realpath "$(ls "$build"/tintora_*_*.deb)")

dpkg-deb -x "$deb" "$dir/root"
desktop-file-validate "$dir/root/usr/share/applications/$id.desktop" || fail "the launcher does not validate"
appstreamcli validate --no-net "$dir/root/usr/share/metainfo/$id.metainfo.xml" >/dev/null || fail "the metadata does not validate"
lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian found errors or warnings"

expected="usr/bin/tintora
usr/lib/tintora/ColorTable.htm
usr/lib/tintora/store.lzd
usr/lib/tintora/tintora
usr/share/applications/$id.desktop
usr/share/doc/tintora/changelog.gz
usr/share/doc/tintora/copyright
usr/share/icons/hicolor/128x128/apps/$id.png
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/64x64/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/lintian/overrides/tintora
usr/share/man/man1/tintora.1.gz
usr/share/metainfo/$id.metainfo.xml"
contents=$(cd "$dir/root" && find . ! -type d | sed 's#^\./##' | LC_ALL=C sort)
[ "$contents" = "$(echo "$expected" | LC_ALL=C sort)" ] || fail "the package holds: $contents"
grep -q '^Keywords=.*取色.*' "$dir/root/usr/share/applications/$id.desktop" || fail "no Chinese keywords"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the dependencies were not computed"
dpkg-deb -f "$deb" Depends | grep -q 'qt6-wayland' || fail "the package does not bring Qt's Wayland platform"
release=$(. /etc/os-release && echo "$VERSION_ID")
version=$(dpkg-deb -f "$deb" Version)
[[ "$version" == *"~deb$release" ]] || fail "the version $version does not name Debian $release, which it was built for"
# One version everywhere: the program's, the package's, the newest release in the
# metadata, the changelog's and the manual's.
program=$("$dir/root/usr/lib/tintora/tintora" --version) || fail "the packaged program does not say its version"
program=${program#tintora }
[ "${version%~*}" = "$program" ] || fail "the package is $version, the program $program"
newest=$(grep -o '<release version="[^"]*"' "$dir/root/usr/share/metainfo/$id.metainfo.xml" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$program" ] || fail "the metadata's newest release is $newest, the program $program"
[ "$(zcat "$dir/root/usr/share/doc/tintora/changelog.gz" | head -n 1 | grep -o '([^)]*)')" = "($program)" ] ||
    fail "the changelog's newest entry is not $program"
zcat "$dir/root/usr/share/man/man1/tintora.1.gz" | head -n 1 | grep -qF "\"Tintora $program\"" ||
    fail "the manual is not of $program"

if [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1; then
    echo "note: installing the package needs root; only its checks ran"
    echo "package: ok"
    exit 0
fi
dpkg-query -W -f='${Status}' tintora 2>/dev/null | grep -q 'install ok installed' && fail "a tintora package is installed already"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "$deb" >/dev/null 2>&1 || fail "apt could not install the package"
trap 'apt-get purge -y -q tintora >/dev/null 2>&1 || true; cleanup' EXIT
usr_before=$(find /usr/lib/tintora /usr/share/doc/tintora -printf '%p %s %T@\n' | sort)

start_own_server 800x600
home=$dir/nobody
chmod 711 "$dir" # the user reaches its own home inside
mkdir -p "$home/run"
chown -R nobody "$home"
chmod 700 "$home/run"
run_as_user() {
    (cd / && exec runuser -u nobody -- env HOME="$home" XDG_RUNTIME_DIR="$home/run" DISPLAY="$DISPLAY" /usr/bin/tintora) \
        >/dev/null 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    win=$(shown_window '^Tintora\(')
    [ -n "$win" ] || fail "the installed program did not start for an ordinary user"
}

run_as_user
click_client $((9 + 29 + 20)) $((4 + 23 + 9)) # R: 50
xdotool key ctrl+a type 50
sleep 0.2
click_client $((220 + 32)) $((150 + 12)) # 保存颜色
[ -n "$(shown_window '^保存颜色$')" ] || fail "no save dialog"
xdotool type "pkg"
xdotool key Return
store=$home/.local/share/tintora/store.lzd
wait_for '[ "$(sqlite3 "$store" "SELECT Name || \"|\" || RVal FROM Colors" 2>/dev/null)" = "pkg|50" ]' \
    "the colour was not saved in the user's library"
kill -s TERM "$app_pid"
wait_for '! kill -0 "$app_pid" 2>/dev/null' "the program did not end"
history=$home/.local/state/tintora/HisColors.dat
[ "$(od -An -tx1 -N3 "$history" | tr -d ' \n')" = "32ffff" ] || fail "the history was not kept in the user's state folder"

run_as_user
copy_form web && expect_clipboard '#32FFFF'
kill -s TERM "$app_pid"
wait_for '! kill -0 "$app_pid" 2>/dev/null' "the program did not end"
[ "$(sqlite3 "$store" "SELECT count(*) FROM Colors")" = 1 ] || fail "the library did not keep its row"

[ "$(find /usr/lib/tintora /usr/share/doc/tintora -printf '%p %s %T@\n' | sort)" = "$usr_before" ] ||
    fail "the installation changed while the program ran"
dpkg -V tintora || fail "installed files were changed"
apt-get purge -y -q tintora >/dev/null 2>&1 || fail "the package did not purge"
[ -e /usr/bin/tintora ] && fail "the purge left /usr/bin/tintora"
echo "package: ok"
