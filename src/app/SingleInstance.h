#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user. The first copy listens on a local socket of the user's
// own; a later start finds it there, asks it to bring its window back, and ends.
class TSingleInstance final : public QObject {
    Q_OBJECT

public:
    // The socket: in the user's runtime folder, else a name with the user's id.
    explicit TSingleInstance(QString name = DefaultName(), QObject* parent = nullptr);

    // Whether a running copy answered and was asked to show its window; this start then
    // ends. Otherwise this copy is the one: it listens from now on.
    [[nodiscard]] bool HandOverToRunningCopy();

    [[nodiscard]] static QString DefaultName();

signals:
    // A later start asked for the window.
    void ShowRequested();

private:
    void Listen();

    QString FName;
    QLocalServer* FServer = nullptr;
};
