// What the KDE tests ask KWin, put before each script that kde_session.sh's kwin_eval
// runs inside it: the windows' places, found by the program's pid and the title's start.
var tintoraTest = {
    shown(pid, title) {
        return workspace.clientList().filter(c => (pid === 0 || c.pid === pid)
            && (c.caption || "").startsWith(title) && !c.minimized);
    },
    // "x y w h" of the first shown window of `pid` (0: any) whose title starts so, or "".
    rect(pid, title) {
        const found = this.shown(pid, title);
        if (found.length === 0)
            return "";
        const r = found[0].frameGeometry;
        return `${r.x} ${r.y} ${r.width} ${r.height}`;
    },
    count(pid, title) { return this.shown(pid, title).length; },
    fullscreen(pid) { return workspace.clientList().filter(c => c.pid === pid && c.fullScreen).length; },
    focused() {
        const c = workspace.activeClient;
        return c ? `${c.pid} ${c.caption}` : "";
    },
    minimize(pid, title) { this.shown(pid, title).forEach(c => { c.minimized = true; }); },
    // KWin's own close, as its title bar's button or Alt+F4 closes a window.
    close(pid, title) {
        const found = this.shown(pid, title);
        found.forEach(c => c.closeWindow());
        return found.length;
    },
    // A window put at x, y (w x h when given); true once it is there (asked again until
    // then: KWin moves a Wayland window once the program has taken the new geometry).
    placeFound(found, x, y, w, h) {
        if (found.length === 0)
            return false;
        const r = found[0].frameGeometry;
        w = w || r.width;
        h = h || r.height;
        if (r.x === x && r.y === y && r.width === w && r.height === h)
            return true;
        found[0].frameGeometry = { x: x, y: y, width: w, height: h };
        return false;
    },
    place(pid, title, x, y) { return this.placeFound(this.shown(pid, title), x, y); },
    placeTitled(title, x, y, w, h) {
        return this.placeFound(workspace.clientList().filter(c => c.caption === title), x, y, w, h);
    },
};
