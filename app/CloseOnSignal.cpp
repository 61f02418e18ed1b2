// SIGTERM and SIGINT close the game's window through an eventfd watched by the event loop.
#include "CloseOnSignal.h"

#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace strawlot::app {

namespace {

// The eventfd the handler writes to; the handler may touch nothing else.
volatile std::sig_atomic_t signalFd = -1;

void onSignal(int)
{
    const int saved = errno;
    const uint64_t one = 1;
    if (signalFd >= 0)
        [[maybe_unused]] const ssize_t n = ::write(signalFd, &one, sizeof one);
    errno = saved;
}

void handle(int sig, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

} // namespace

CloseOnSignal::CloseOnSignal(QWidget *window) : fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd < 0)
        return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, window, [this, window] {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd, &count, sizeof count);
        window->close();
    });
    signalFd = fd;
    handle(SIGTERM, onSignal);
    handle(SIGINT, onSignal);
}

CloseOnSignal::~CloseOnSignal()
{
    handle(SIGTERM, SIG_DFL);
    handle(SIGINT, SIG_DFL);
    signalFd = -1;
    if (fd >= 0)
        ::close(fd);
}

} // namespace strawlot::app
