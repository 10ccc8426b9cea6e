// What the GNOME tests drive the shell with, run inside it by a small extension (see
// gnome_session.sh): a virtual pointer and keyboard, and the windows' places. Called
// through org.gnome.Shell.Eval, which the shell allows once unsafe mode is on.
function installTintoraTest(Clutter, Gio, GLib, Main) {
    global.context.unsafe_mode = true;
    const seat = Clutter.get_default_backend().get_default_seat();
    const pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    const keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    const now = () => GLib.get_monotonic_time();
    const buttons = { left: Clutter.BUTTON_PRIMARY, right: Clutter.BUTTON_SECONDARY };
    const windows = () => global.get_window_actors().map(actor => actor.meta_window);
    const matching = (pid, title) => windows().filter(w => (pid === 0 || w.get_pid() === pid)
        && (w.get_title() || "").startsWith(title));

    global.tintoraTest = {
        // Started, with the overview it opens at start closed again.
        ready() {
            if (Main.layoutManager._startingUp)
                return false;
            if (Main.overview.visible && !Main.overview.animationInProgress)
                Main.overview.hide();
            return !Main.overview.visible;
        },
        // How many of the shell's own modal dialogs (its questions) are up.
        modals() { return Main.modalCount; },
        move(x, y) { pointer.notify_absolute_motion(now(), x, y); },
        button(name, down) {
            pointer.notify_button(now(), buttons[name],
                down ? Clutter.ButtonState.PRESSED : Clutter.ButtonState.RELEASED);
        },
        // One key, or a chord ("Control_L c"): pressed in order, released in reverse.
        key(names) {
            const symbols = names.split(" ").map(name => Clutter[`KEY_${name}`]);
            for (const symbol of symbols)
                keyboard.notify_keyval(now(), symbol, Clutter.KeyState.PRESSED);
            for (const symbol of symbols.reverse())
                keyboard.notify_keyval(now(), symbol, Clutter.KeyState.RELEASED);
        },
        // Starts a command as the shell's launcher does, with an activation token.
        launch(commandLine) {
            const info = Gio.AppInfo.create_from_commandline(commandLine, null,
                Gio.AppInfoCreateFlags.SUPPORTS_STARTUP_NOTIFICATION);
            return info.launch([], global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1));
        },
        // The window's close button, as Alt+F4 closes it.
        close(pid, title) {
            const found = matching(pid, title);
            found.forEach(w => w.delete(global.get_current_time()));
            return found.length;
        },
        minimize(pid, title) {
            matching(pid, title).forEach(w => w.minimize());
        },
        fullscreen(pid) {
            return windows().filter(w => w.get_pid() === pid && w.is_fullscreen()).length;
        },
        // "x y w h" of the first window of `pid` (0: any) whose title starts so, or "".
        rect(pid, title) {
            const found = matching(pid, title).filter(w => !w.minimized && w.showing_on_its_workspace());
            if (found.length === 0)
                return "";
            const r = found[0].get_frame_rect();
            return `${r.x} ${r.y} ${r.width} ${r.height}`;
        },
        count(pid, title) {
            return matching(pid, title).filter(w => !w.minimized && w.showing_on_its_workspace()).length;
        },
        focused() {
            const w = global.display.focus_window;
            return w ? `${w.get_pid()} ${w.get_title()}` : "";
        },
        // A window of `pid` put at x, y; true once it is there (asked again until then:
        // the shell may still place a window that has just appeared).
        place(pid, title, x, y) {
            const found = matching(pid, title);
            if (found.length === 0)
                return false;
            const r = found[0].get_frame_rect();
            if (r.x === x && r.y === y)
                return true;
            found[0].move_frame(true, x, y);
            return false;
        },
        // A window found by the application id it was started with (a terminal's), put
        // there; true once it is there (the shell may place a new window after us). Its
        // height may come out a little shorter: a terminal keeps to whole rows.
        placeApp(appId, x, y, width, height) {
            const found = windows().filter(w => w.get_wm_class() === appId);
            if (found.length === 0)
                return false;
            const r = found[0].get_frame_rect();
            if (r.x === x && r.y === y && r.width === width && Math.abs(r.height - height) <= 20)
                return true;
            found[0].move_resize_frame(true, x, y, width, height);
            return false;
        },
    };
}
