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
for f in tintora store.lzd ColorTable.htm tintora.png tray.png; do
    [ -f "$app/$f" ] || fail "missing $app/$f"
done
[ -e "$app/tintora.portable" ] && fail "the install carries the build folder's marker"
launcher=$prefix/share/applications/tintora.desktop
grep -qx "Exec=$app/tintora" "$launcher" || fail "launcher: $(grep Exec= "$launcher")"
[ -f "$prefix/share/icons/hicolor/32x32/apps/tintora.png" ] || fail "no icon"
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
