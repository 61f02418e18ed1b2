// Holds back what Qt says while it opens the display, and turns its abort for want of one into one line and status 1.
#include "DisplayOpening.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace strawlot::app {

namespace {

struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<Held> held;
QtMessageHandler before = nullptr;

void holdBack(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The only fatal end while the application is made: no platform plugin found a display.
        const auto shown = [](const char *name) {
            const QByteArray value = qgetenv(name);
            return value.isEmpty() ? QByteArray("unset") : '"' + value + '"';
        };
        std::fprintf(stderr, "strawlot: no display to open: no X11 or Wayland server answers (DISPLAY %s, "
                             "WAYLAND_DISPLAY %s)\n",
                     shown("DISPLAY").constData(), shown("WAYLAND_DISPLAY").constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    held.push_back({type, context.category, text});
}

} // namespace

DisplayOpening::DisplayOpening()
{
    before = qInstallMessageHandler(holdBack);
}

void DisplayOpening::done()
{
    qInstallMessageHandler(before);
    for (const Held &h : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, h.category.constData());
        if (before)
            before(h.type, context, h.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(h.type, context, h.text)));
    }
    held.clear();
}

} // namespace strawlot::app
