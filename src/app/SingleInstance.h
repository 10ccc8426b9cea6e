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
};

// One running copy per user and display. The first copy listens on a local socket of
// the user's own; a later start on the same display finds it there, asks it to bring
// its window back (handing over what its launcher gave it to do so), and ends.
class TSingleInstance final : public QObject {
    Q_OBJECT

public:
    // The socket: in the user's runtime folder, else a name with the user's id; either
    // way named after the display.
    explicit TSingleInstance(QString name = DefaultName(), QObject* parent = nullptr);

    // Whether a running copy answered and was asked to show its window; this start then
    // ends. Otherwise this copy is the one: it listens from now on.
    [[nodiscard]] bool HandOverToRunningCopy(const TActivation& activation = {});

    [[nodiscard]] static QString DefaultName();
    // The display part of the name: WAYLAND_DISPLAY where set, else DISPLAY without its
    // screen number, made safe for a file name; empty without either.
    [[nodiscard]] static QString DisplayKey(const QString& waylandDisplay, const QString& x11Display);

    // The one-line request a later start sends, and its reading: false for a line that
    // is not a request.
    [[nodiscard]] static QByteArray ShowRequest(const TActivation& activation);
    [[nodiscard]] static bool ParseShowRequest(const QByteArray& line, TActivation& activation);

signals:
    // A later start asked for the window.
    void ShowRequested(const TActivation& activation);

private:
    void Listen();

    QString FName;
    QLocalServer* FServer = nullptr;
};
Q_DECLARE_METATYPE(TActivation)
