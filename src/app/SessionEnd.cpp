/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal through a socket pair. The handler writes one
 * byte, a socket notifier on the other end wakes the event loop, and ReadSignal reads the byte and
 * emits EndRequested. The constructor sets up the pair and handlers, and the destructor undoes
 * both.
 */
#include "app/SessionEnd.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Pipe[2] = { -1, -1 }; // [0] read by the event loop, [1] written by the handler

constexpr int Signals[] = { SIGTERM, SIGHUP, SIGINT };

extern "C" void ForwardSignal(int signal)
{
    // The byte carries the signal number; these three all fit in an unsigned char.
    const unsigned char number = static_cast<unsigned char>(signal);
    const ssize_t written = ::write(Pipe[1], &number, 1);
    (void)written; // nothing more may be done here
}

} // namespace

TSessionEnd::TSessionEnd(QObject* parent)
    : QObject(parent)
{
    // On failure no notifier or handler is set, and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pipe) != 0)
        return;
    FNotifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TSessionEnd::ReadSignal);
    struct sigaction action { };
    action.sa_handler = ForwardSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the handler resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

TSessionEnd::~TSessionEnd()
{
    // Handlers go back to default before the pair closes, so a late signal never writes to a
    // closed descriptor.
    for (const int signal : Signals)
        std::signal(signal, SIG_DFL);
    for (int& end : Pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void TSessionEnd::ReadSignal()
{
    unsigned char number = 0;
    if (::read(Pipe[0], &number, 1) == 1)
        emit EndRequested(number);
}
