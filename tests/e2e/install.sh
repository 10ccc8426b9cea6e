#!/usr/bin/env bash
# cmake --install to a fresh prefix: the app's folder, the launcher and the command,
# the icon. The installed copy keeps each user's files in the user's folders (the
# history in ~/.local/state/tintora, the library in ~/.local/share/tintora, made from
# the shipped empty one) and writes nothing into the installation, even where it could;
# a second install keeps the user's colours.
source "$(dirname "$0")/lib.sh"
build=$1
prefix=$dir/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
app=$prefix/lib/tintora
for f in tintora store.lzd ColorTable.htm; do
    [ -f "$app/$f" ] || fail "missing $app/$f"
done
[ -e "$app/tintora.portable" ] && fail "the install carries the build folder's marker"
[ "$(readlink "$prefix/bin/tintora")" = ../lib/tintora/tintora ] || fail "the command does not point at the program"
id=example.tintora.Tintora
launcher=$prefix/share/applications/$id.desktop
# KWin trusts a program with its screenshots through a launcher naming its real path.
grep -qx "Exec=$prefix/lib/tintora/tintora" "$launcher" || fail "launcher: $(grep Exec= "$launcher")"
grep -qx "Exec=$prefix/lib/tintora/tintora --pick" "$launcher" || fail "launcher's pick: $(grep Exec= "$launcher")"
grep -qx "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2" "$launcher" || fail "the launcher asks KWin for nothing"
grep -qx "Icon=$id" "$launcher" || fail "launcher: $(grep Icon= "$launcher")"
for size in 16 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no $size pixel icon"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
# DESTDIR staging: every file under the stage, none outside, and all in the manifest.
DESTDIR=$dir/stage cmake --install "$build" --prefix /usr >/dev/null
[ -f "$dir/stage/usr/lib/tintora/tintora" ] || fail "DESTDIR staging missed the program"
while read -r listed; do
    [ -e "$dir/stage$listed" ] || [ -L "$dir/stage$listed" ] || fail "the manifest lists $listed, not installed"
done <"$build/install_manifest.txt"
[ "$(grep -c "" "$build/install_manifest.txt")" = "$(cd "$dir/stage" && find . ! -type d | wc -l)" ] ||
    fail "the manifest misses installed files"
cmake --install "$build" --prefix "$prefix" >/dev/null # the manifest back to this prefix
installed=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)

user=$dir/home
mkdir -p "$user"
state=$user/.local/state/tintora
data=$user/.local/share/tintora
(cd / && HOME=$user XDG_STATE_HOME= XDG_DATA_HOME= exec "$prefix/bin/tintora") &
pids+=("$!")
first=$!
wait_for '[ -f "$state/HisColors.dat" ] && xdotool search --onlyvisible --pid "$first" --name "^Tintora\\(" >/dev/null 2>&1' \
    "the installed app did not start with its history in the user's state folder"
[ -f "$data/store.lzd" ] || fail "no library of the user's own"
[ "$(sqlite3 "$data/store.lzd" "SELECT count(*) FROM Colors")" = 0 ] || fail "the user's library is not the empty one"
xdotool search --onlyvisible --name '^Tintora $' >/dev/null 2>&1 && fail "an error box came up"
kill -s TERM "$first"
wait_for '! kill -0 "$first" 2>/dev/null' "the app did not end"
[ "$(stat -c %s "$state/HisColors.dat")" = 59 ] || fail "the history was not written at the end"
[ "$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)" = "$installed" ] || fail "the installation changed while the app ran"

# Another user's folders through the XDG variables.
(cd / && HOME=$user XDG_STATE_HOME=$dir/xdg-state XDG_DATA_HOME=$dir/xdg-data exec "$prefix/bin/tintora") &
pids+=("$!")
second=$!
wait_for '[ -f "$dir/xdg-state/tintora/HisColors.dat" ] && [ -f "$dir/xdg-data/tintora/store.lzd" ]' \
    "XDG_STATE_HOME and XDG_DATA_HOME were not followed"
kill -s TERM "$second"
wait_for '! kill -0 "$second" 2>/dev/null' "the app did not end"

sqlite3 "$data/store.lzd" "INSERT INTO Colors(Name,RVal,GVal,BVal,Comment) VALUES('kept',1,2,3,'')"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(sqlite3 "$data/store.lzd" "SELECT Name FROM Colors")" = "kept" ] || fail "reinstalling lost the library"
echo "install: ok"
