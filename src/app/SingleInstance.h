#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

class QLocalServer;

// What lets a later start's window request be honoured: the launcher's activation
// token on Wayland, its startup id on X11. Either may be empty.
struct TActivation {
    QString WaylandToken; // XDG_ACTIVATION_TOKEN
    QString StartupId; // DESKTOP_STARTUP_ID
    bool Pick = false; // and then start a pick (tintora --pick)
};

// One running copy per user and display. The first copy holds a lock and listens on a
// local socket beside it, in a folder only the user can enter; a later start on the
// same display finds the lock held, asks the holder over the socket to bring its
// window back (handing over what its launcher gave it to do so), and ends once the
// holder has said it did. Both ends make sure the other is the same user. Whatever
// goes wrong (no private folder, a file of someone else's, a copy that does not
// answer) makes this start run on its own, without a word and without taking the
// running copy's socket.
class TSingleInstance final : public QObject {
    Q_OBJECT

public:
    // name: the socket's path (the lock is the same name ending in .lock); empty: no
    // single instance.
    explicit TSingleInstance(QString name = DefaultName(), QObject* parent = nullptr);
    ~TSingleInstance() override;

    // Whether a running copy answered and was asked to show its window; this start then
    // ends. Otherwise this copy runs: it listens from now on if it got the lock.
    [[nodiscard]] bool HandOverToRunningCopy(const TActivation& activation = {});

    // The socket's path for this display in PrivateFolder(), or empty.
    [[nodiscard]] static QString DefaultName();
    // The folder of the lock and socket: `tintora` in the runtime folder when that is
    // the user's own and closed to others (0700), else `tintora-<host>` in the cache
    // folder; made 0700 if missing, and used only if it is a real folder of the user's
    // that no one else may enter. Empty when neither is.
    [[nodiscard]] static QString PrivateFolder(const QString& runtimeFolder, const QString& cacheFolder);
    // A folder (not a link to one) owned by this user and closed to everyone else.
    [[nodiscard]] static bool IsPrivateFolder(const QString& path);
    // The display part of the name: WAYLAND_DISPLAY where set, else DISPLAY without its
    // screen number, made safe for a file name; empty without either.
    [[nodiscard]] static QString DisplayKey(const QString& waylandDisplay, const QString& x11Display);

    // The one-line request a later start sends ("show", or "pick" to show and pick),
    // and its reading: false for a line that is not a request.
    [[nodiscard]] static QByteArray ShowRequest(const TActivation& activation);
    [[nodiscard]] static bool ParseShowRequest(const QByteArray& line, TActivation& activation);

signals:
    // A later start asked for the window.
    void ShowRequested(const TActivation& activation);

private:
    bool TellRunningCopy(const TActivation& activation);
    void Listen();

    QString FName;
    QLocalServer* FServer = nullptr;
    int FLock = -1; // held for the whole run by the copy that listens
};
Q_DECLARE_METATYPE(TActivation)
