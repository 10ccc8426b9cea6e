// What the GNOME tests drive the shell with, run inside it by a small extension (see
// gnome_session.sh): a virtual pointer and keyboard, and the windows' places. Called
// through org.gnome.Shell.Eval, which the shell allows once unsafe mode is on.
function installTintoraTest(Clutter, GLib, Main) {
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
        ready() {
            Main.overview.hide();
            return !Main.overview.visible && !Main.overview.animationInProgress;
        },
        move(x, y) { pointer.notify_absolute_motion(now(), x, y); },
        button(name, down) {
            pointer.notify_button(now(), buttons[name],
                down ? Clutter.ButtonState.PRESSED : Clutter.ButtonState.RELEASED);
        },
        key(name) {
            const symbol = Clutter[`KEY_${name}`];
            keyboard.notify_keyval(now(), symbol, Clutter.KeyState.PRESSED);
            keyboard.notify_keyval(now(), symbol, Clutter.KeyState.RELEASED);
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
        place(pid, title, x, y, width, height) {
            const found = matching(pid, title);
            if (found.length === 0)
                return false;
            if (width > 0)
                found[0].move_resize_frame(true, x, y, width, height);
            else
                found[0].move_frame(true, x, y);
            return true;
        },
        // The application ids of the windows, to find a terminal by the id it was given.
        placeApp(appId, x, y, width, height) {
            const found = windows().filter(w => w.get_wm_class() === appId);
            if (found.length === 0)
                return false;
            found[0].move_resize_frame(true, x, y, width, height);
            return true;
        },
    };
}
