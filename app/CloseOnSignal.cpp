// SIGTERM and SIGINT end the game with status 0: before and after its window, at once; while it lives,
// by closing it through an eventfd watched by the event loop.
#include "CloseOnSignal.h"

#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace strawlot::app {

namespace {

// The eventfd of the window's watcher, or -1 while there is none; the handler may touch nothing
// else, from whichever thread the signal lands on.
std::atomic<int> signalFd = -1;
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

void onSignal(int)
{
    const int fd = signalFd.load();
    if (fd < 0)
        ::_exit(0);
    const int saved = errno;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    errno = saved;
}

} // namespace

void catchSignals()
{
    // Both handlers at once: a signal that comes between the two settings is held until both are
    // set, rather than taking the default action because its own handler was not set yet.
    sigset_t both, before;
    sigemptyset(&both);
    sigaddset(&both, SIGTERM);
    sigaddset(&both, SIGINT);
    pthread_sigmask(SIG_BLOCK, &both, &before);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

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
}

CloseOnSignal::~CloseOnSignal()
{
    signalFd = -1;
    if (fd >= 0)
        ::close(fd);
}

} // namespace strawlot::app
