// The built game as a native Wayland client under a headless Weston of the test's own, judged by
// the compositor's own screenshot.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kWait = 60000; // ms anything may take: Weston's start, the game's first frame
const QRgb kTitleBrown = qRgb(69, 56, 55);
const QString kSocket = QStringLiteral("strawlot-wayland-test");

// The title pictures at their places in the 800 x 450 client area.
struct Placed {
    const char *resource;
    QPoint at;
};
const Placed kTitlePictures[] = {{":/images/title1.png", {112, 8}},
                                 {":/images/title2.png", {152, 104}},
                                 {":/images/title3.png", {208, 200}},
                                 {":/images/viiva.png", {656, 48}}};

const QImage &picture(int i)
{
    static const QList<QImage> images = [] {
        QList<QImage> list;
        for (const Placed &p : kTitlePictures)
            list.append(QImage(QString::fromLatin1(p.resource)).convertToFormat(QImage::Format_RGB32));
        return list;
    }();
    return images[i];
}

// Whether title picture i shows pixel for pixel in the screenshot of a client area starting at
// `origin`, wherever no other picture lies over it (the lying match covers the first picture's
// last column, the title lines overlap by six rows).
bool showsPicture(const QImage &shot, QPoint origin, int i)
{
    const QImage &image = picture(i);
    const QRect place(origin + kTitlePictures[i].at, image.size());
    if (!QRect(QPoint(0, 0), shot.size()).contains(place))
        return false;
    QList<QRect> others;
    for (int j = 0; j < int(std::size(kTitlePictures)); ++j)
        if (j != i)
            others.append(QRect(origin + kTitlePictures[j].at, picture(j).size()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint at = place.topLeft() + QPoint(x, y);
            if (std::none_of(others.begin(), others.end(), [&](const QRect &r) { return r.contains(at); })
                && (shot.pixel(at) & 0xFFFFFF) != (image.pixel(x, y) & 0xFFFFFF))
                return false;
        }
    return true;
}

// Where the client area lies in the screenshot, found by the first title picture; (-1, -1) if
// it is nowhere.
QPoint findClientArea(const QImage &shot)
{
    const QImage &first = picture(0);
    const QRgb probe = first.pixel(first.width() / 2, 50) & 0xFFFFFF;
    const QPoint probeAt = kTitlePictures[0].at + QPoint(first.width() / 2, 50);
    for (int y = probeAt.y(); y < shot.height(); ++y)
        for (int x = probeAt.x(); x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == probe && showsPicture(shot, QPoint(x, y) - probeAt, 0))
                return QPoint(x, y) - probeAt;
    return {-1, -1};
}

// What is wrong with the title screen whose client area starts at `origin` in the screenshot.
QString titleProblems(const QImage &shot, QPoint origin)
{
    const QRect client(origin, QSize(800, 450));
    if (!QRect(QPoint(0, 0), shot.size()).contains(client.adjusted(-1, -1, 1, 1)))
        return QStringLiteral("the client area %1,%2 800x450 is not wholly on the output").arg(origin.x()).arg(origin.y());
    for (int i = 0; i < int(std::size(kTitlePictures)); ++i)
        if (!showsPicture(shot, origin, i))
            return QStringLiteral("%1 does not show at %2,%3")
                .arg(QLatin1String(kTitlePictures[i].resource))
                .arg(kTitlePictures[i].at.x())
                .arg(kTitlePictures[i].at.y());
    auto brown = [&](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFF) == (kTitleBrown & 0xFFFFFF); };
    // The client area's outermost rows and columns are the title screen's ground...
    for (int x = client.left(); x <= client.right(); ++x)
        if (!brown(x, client.top()) || !brown(x, client.bottom()))
            return QStringLiteral("the top or bottom row of the client area is not the title brown at x %1").arg(x - origin.x());
    for (int y = client.top(); y <= client.bottom(); ++y)
        if (!brown(client.left(), y) || !brown(client.right(), y))
            return QStringLiteral("the left or right column of the client area is not the title brown at y %1").arg(y - origin.y());
    // ... and the ground ends there: the menu bar above, the window's edge around.
    for (int x = client.left(); x <= client.right(); ++x)
        if (brown(x, client.top() - 1) || brown(x, client.bottom() + 1))
            return QStringLiteral("the title brown reaches past the client area's top or bottom at x %1").arg(x - origin.x());
    for (int y = client.top(); y <= client.bottom(); ++y)
        if (brown(client.left() - 1, y) || brown(client.right() + 1, y))
            return QStringLiteral("the title brown reaches past the client area's sides at y %1").arg(y - origin.y());
    return {};
}

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

} // namespace

class WaylandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        for (const char *tool : {"weston", "weston-screenshooter"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                if (qEnvironmentVariableIsSet("CI"))
                    QFAIL("weston is not installed (Debian package weston)");
                QSKIP("weston is not installed (Debian package weston): skipped");
            }
        QVERIFY(runtime.isValid());
        QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QDir(runtime.path()).mkpath(QStringLiteral("home")));
        QVERIFY(QDir(runtime.path()).mkpath(QStringLiteral("shots")));
    }

    void titleScreenAsWaylandClient()
    {
        startWeston();

        // A desktop session's environment with a Wayland display and no X display at all.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
        env.insert(QStringLiteral("HOME"), runtime.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        // The sound server's address kept quiet, and a sanitizer build's options and suppressions.
        for (const char *kept : {"PULSE_SERVER", "PULSE_CLIENTCONFIG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(kept))
                env.insert(QString::fromLatin1(kept), qEnvironmentVariable(kept));
        // The client's side of the protocol, written to its standard error: the app id it gives.
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        game.setProcessEnvironment(env);
        const QString protocol = runtime.filePath(QStringLiteral("protocol.log"));
        game.setStandardOutputFile(protocol);
        game.setStandardErrorFile(protocol);
        game.start(QStringLiteral(STRAWLOT_BINARY), {});
        QVERIFY2(game.waitForStarted(kWait), qPrintable(game.errorString()));

        // The compositor's output until the title screen shows on it.
        QImage shot;
        QPoint origin(-1, -1);
        QVERIFY(!picture(0).isNull());
        QDeadlineTimer deadline(kWait);
        while (origin.x() < 0 && !deadline.hasExpired() && game.state() == QProcess::Running) {
            QTest::qWait(500);
            shot = screenshot();
            if (!shot.isNull())
                origin = findClientArea(shot);
        }
        QCOMPARE(game.state(), QProcess::Running);
        if (!shot.isNull())
            shot.save(QStringLiteral("wayland-title.png"));
        QVERIFY2(origin.x() >= 0, "the title pictures never showed on the compositor's output (see wayland-title.png)");
        const QString problems = titleProblems(shot, origin);
        QVERIFY2(problems.isEmpty(), qPrintable(problems + QStringLiteral(" (see wayland-title.png)")));

        // A dock matches the window to the desktop entry by its app id: the entry's name.
        const auto appId = QRegularExpression(QStringLiteral("xdg_toplevel[@#]\\d+\\.set_app_id\\(\"([^\"]*)\"\\)"))
                               .match(readAll(protocol));
        QVERIFY2(appId.hasMatch(), "the game gave its window no app id");
        QCOMPARE(appId.captured(1), QFileInfo(QStringLiteral(STRAWLOT_DESKTOP_ENTRY)).completeBaseName());

        // It is Qt's Wayland platform that drew it: that plugin is loaded and the X11 one is not,
        // and the game has no X display to reach.
        const QString pid = QString::number(game.processId());
        const QString maps = readAll(QStringLiteral("/proc/%1/maps").arg(pid));
        QVERIFY2(maps.contains(QStringLiteral("libqwayland")), "Qt's Wayland platform plugin is not loaded");
        QVERIFY2(!maps.contains(QStringLiteral("libqxcb")), "Qt's X11 platform plugin is loaded");
        const QStringList environ = readAll(QStringLiteral("/proc/%1/environ").arg(pid)).split(QChar(0));
        QVERIFY2(environ.filter(QRegularExpression(QStringLiteral("^DISPLAY="))).isEmpty(), "the game has an X display");

        // Told to end, it closes its window and ends with status 0.
        game.terminate();
        QVERIFY2(game.waitForFinished(kWait), "the game did not end after SIGTERM");
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
    }

    void cleanupTestCase()
    {
        for (QProcess *p : {&game, &weston})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(kWait);
            }
    }

private:
    void startWeston()
    {
        // Weston 12 renamed the backend and renderer options (Debian 12 has 10, Debian 13 has 14).
        QProcess version;
        version.start(QStringLiteral("weston"), {QStringLiteral("--version")});
        QVERIFY(version.waitForFinished(kWait));
        const auto m = QRegularExpression(QStringLiteral("weston (\\d+)")).match(QString::fromLocal8Bit(version.readAll()));
        QVERIFY(m.hasMatch());
        QStringList args = m.captured(1).toInt() >= 12
                               ? QStringList{QStringLiteral("--backend=headless"), QStringLiteral("--renderer=pixman")}
                               : QStringList{QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman")};
        // --debug lets weston-screenshooter read the output; no Xwayland is loaded, so nothing
        // but a Wayland client can show on it.
        args << QStringLiteral("--socket=") + kSocket << QStringLiteral("--width=1024") << QStringLiteral("--height=768")
             << QStringLiteral("--idle-time=0") << QStringLiteral("--debug");
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
        env.insert(QStringLiteral("HOME"), runtime.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        weston.setProcessEnvironment(env);
        weston.setStandardOutputFile(runtime.filePath(QStringLiteral("weston.log")));
        weston.setStandardErrorFile(runtime.filePath(QStringLiteral("weston.log")), QIODevice::Append);
        weston.start(QStringLiteral("weston"), args);
        QVERIFY2(weston.waitForStarted(kWait), qPrintable(weston.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath(kSocket)) || weston.state() != QProcess::Running, kWait);
        QVERIFY2(weston.state() == QProcess::Running,
                 qPrintable(QStringLiteral("weston ended:\n") + readAll(runtime.filePath(QStringLiteral("weston.log")))));
    }

    // The compositor's whole output, taken by weston-screenshooter; null if it failed.
    QImage screenshot()
    {
        QDir shots(runtime.filePath(QStringLiteral("shots")));
        for (const QString &old : shots.entryList(QDir::Files))
            shots.remove(old);
        QProcess shooter;
        QProcessEnvironment env;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        shooter.setProcessEnvironment(env);
        shooter.setWorkingDirectory(shots.path());
        shooter.setProcessChannelMode(QProcess::ForwardedChannels);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(kWait) || shooter.exitCode() != 0) {
            shooter.kill();
            shooter.waitForFinished(kWait);
            return {};
        }
        const QStringList files = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
        return files.isEmpty() ? QImage() : QImage(shots.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir runtime;
    QProcess weston;
    QProcess game;
};

QTEST_GUILESS_MAIN(WaylandTest)
#include "wayland_test.moc"
