// Start-up: the title screen, exactly, and nothing the title screen does not show.
#include "WindowFixture.h"

#include "window/Looks.h"
#include "board/TitlePictures.h"
#include "Random.h"

#include <QLabel>
#include <QResource>

#include <chrono>
#include <vector>

using namespace strawlot;
using namespace strawlot::test;
using namespace std::chrono_literals;

namespace {

// Counts the timer events that reach any object of the program.
struct TimerEvents : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::Timer;
        return false;
    }
};

} // namespace

class TitleTest : public QObject {
    Q_OBJECT
private slots:
    // The build lays out the 1x pictures' pixels, so the title screen decodes nothing: each picture
    // is a view of those bytes in the program's data, and they are the PNG's own pixels.
    void titlePicturesAreViewsOfTheirLaidOutPixels_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("pixels");
        for (const char *name : {"title1", "title2", "title3", "viiva"})
            QTest::newRow(name) << QStringLiteral(":/images/%1.png").arg(QLatin1String(name))
                                << QStringLiteral(":/pixels/%1.pixels").arg(QLatin1String(name));
    }

    void titlePicturesAreViewsOfTheirLaidOutPixels()
    {
        QFETCH(QString, image);
        QFETCH(QString, pixels);
        const QImage have = ui::PictureDecoder::image(image);
        const QResource laidOut(pixels);
        QVERIFY(laidOut.isValid());
        QCOMPARE(laidOut.compressionAlgorithm(), QResource::NoCompression);
        QCOMPARE(have.constBits(), laidOut.data() + 16);
        QCOMPARE(have, QImage(image).convertToFormat(QImage::Format_RGB32));
    }

    // The first frame needs the title pictures and the credits alone. Every other control is made
    // right after it, and lies where the control table puts it, hidden as the title screen asked.
    void onlyWhatTheTitleShowsIsMadeBeforeTheFirstFrame()
    {
        RealWindow w; // loaded and shown, its first frame not yet painted
        const QList<Control> title = {Control::Lblquellum, Control::Lblwritten, Control::Pictitle1,
                                      Control::Pictitle2,  Control::Pictitle3,  Control::Picviiva};
        for (const ControlRow &row : controlTable())
            QVERIFY2((w->madeControl(row.id) != nullptr) == title.contains(row.id),
                     qPrintable(QStringLiteral("control %1").arg(int(row.id))));

        QVERIFY(QTest::qWaitForWindowExposed(w.w));
        QTRY_VERIFY_WITH_TIMEOUT(w->madeControl(Control::Cmdjatko), 10000);
        QList<QWidget *> stacked;
        for (const ControlRow &row : controlTable())
            for (int i = 0; i < static_cast<int>(row.areas.size()); ++i) {
                QWidget *made = w->madeControl(row.id, i);
                QVERIFY(made);
                stacked << made;
                const bool shown = title.contains(row.id);
                QVERIFY2(made->isVisibleTo(w->surface()) == shown,
                         qPrintable(QStringLiteral("control %1[%2]").arg(int(row.id)).arg(i)));
            }
        QCOMPARE(w->surface()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), stacked);
    }

    void startUpShowsTheTitlePicturesAndTheCreditsOnTheTitleBrown()
    {
        RealWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.w));
        const QColor brown(0x45, 0x38, 0x37);
        struct Picture { Control c; QRect at; const char *image; };
        const Picture pictures[] = {
            {Control::Pictitle1, {112, 8, 545, 102}, ":/images/title1.png"},
            {Control::Pictitle2, {152, 104, 537, 102}, ":/images/title2.png"},
            {Control::Pictitle3, {208, 200, 420, 102}, ":/images/title3.png"},
            {Control::Picviiva, {656, 48, 59, 19}, ":/images/viiva.png"},
        };
        QList<QWidget *> want = {w.control(Control::Lblquellum), w.control(Control::Lblwritten)};
        for (const Picture &p : pictures)
            want << w.control(p.c);

        // Only these show.
        int shown = 0;
        for (QWidget *child : w->surface()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) {
                ++shown;
                QVERIFY2(want.contains(child), qPrintable(child->accessibleName()));
            }
        QCOMPARE(shown, want.size());

        const QImage img = w.grab();
        for (const Picture &p : pictures) {
            QCOMPARE(w.control(p.c)->geometry(), p.at);
            const QImage image(p.image);
            QCOMPARE(image.size(), p.at.size());
            // The picture shows its image, pixel for pixel, where no later picture overlaps it.
            for (QPoint at : {QPoint(p.at.width() / 2, p.at.height() / 2), QPoint(10, 10), QPoint(p.at.width() - 10, 12)})
                QVERIFY2(img.pixel(p.at.topLeft() + at) == image.pixel(at),
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(p.image).arg(at.x()).arg(at.y())));
        }
        // Everywhere else the title brown, with no line and no head on it.
        for (QPoint at : {QPoint(3, 3), QPoint(60, 250), QPoint(790, 200), QPoint(400, 350), QPoint(760, 320),
                          QPoint(64, 220), QPoint(400, 304)})
            QCOMPARE(QColor(img.pixel(at)), brown);
        QImage surface = w->surface()->image();
        QCOMPARE(surface.pixelColor(0, 0), brown);
        surface.fill(brown);
        QCOMPARE(w->surface()->image(), surface);

        for (Control c : {Control::Lblquellum, Control::Lblwritten}) {
            auto *label = static_cast<QLabel *>(w.control(c));
            QCOMPARE(label->palette().color(QPalette::Window), brown);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 255, 0));
            QCOMPARE(QColor(img.pixel(label->geometry().topLeft() + QPoint(1, 1))), brown);
            int green = 0;
            const QRect r = label->geometry();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    green += QColor(img.pixel(x, y)) == QColor(0, 255, 0);
            QVERIFY(green > 30);
        }
        QCOMPARE(w.rules.state().hiScore, 100000);
    }

    void nothingWakesTheProgramOnTheTitleScreen()
    {
        RealWindow w({}, {}); // the game's own generator and the steady clock
        QVERIFY(QTest::qWaitForWindowExposed(w.w));
        QVERIFY(w.window.timerOn());
        TimerEvents timers;
        qApp->installEventFilter(&timers);
        QTest::qWait(500);
        qApp->removeEventFilter(&timers);
        QCOMPARE(timers.count, 0);
    }

    void theTitleScreenStirsTheGeneratorAsATimerTickingEvery16MsWould_data()
    {
        QTest::addColumn<int>("waited");
        for (int ms : {0, 15, 16, 17, 33, 1000, 61234})
            QTest::addRow("%d ms", ms) << ms;
    }
    void theTitleScreenStirsTheGeneratorAsATimerTickingEvery16MsWould()
    {
        QFETCH(int, waited);
        Random generator;
        std::vector<double> drawn;
        std::chrono::milliseconds now = 5000ms; // any start: only the time since the timer went on counts
        RealWindow w([&] { return drawn.emplace_back(generator.next()); }, [&] { return now; });
        now += std::chrono::milliseconds(waited);
        QTest::qWait(50);
        QVERIFY(drawn.empty()); // nothing draws while the title merely shows

        w->startAction()->trigger();
        // The timer would have fired once every full 16 ms, each tick taking a value the rules keep as lot.
        const int ticks = waited / 16;
        QCOMPARE(static_cast<int>(drawn.size()), ticks);
        if (ticks > 0)
            QCOMPARE(w.rules.state().lot, static_cast<int>(drawn.back() * 5));
        QVERIFY(!w.window.timerOn());

        // Start switched the timer off: time on the board stirs nothing, and the first draw takes
        // the values that follow the ticks.
        now += 1h;
        w.click(Control::Pictikku, 0);
        Random ticked;
        for (int i = 0; i < ticks; ++i)
            ticked.next();
        const std::vector<double> want = {ticked.next(), ticked.next(), ticked.next()};
        QCOMPARE(std::vector<double>(drawn.begin() + ticks, drawn.end()), want);
    }
};

QTEST_MAIN(TitleTest)
#include "title_test.moc"
