#pragma once

#include <QObject>

class QSocketNotifier;

// The end of the session reaching the program: SIGTERM (what a session sends as it
// ends), SIGHUP (its terminal or connection gone) and SIGINT (Ctrl+C). A signal handler
// may do almost nothing, so it only writes the signal's number into a pipe; the event
// loop reads it there and raises EndRequested, where the program can close as usual.
class TSessionEnd final : public QObject {
    Q_OBJECT

public:
    explicit TSessionEnd(QObject* parent = nullptr);
    ~TSessionEnd() override;

signals:
    void EndRequested(int signal);

private:
    void ReadSignal();

    QSocketNotifier* FNotifier = nullptr;
};
