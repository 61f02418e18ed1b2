// Totals past 2^32 on the real window: every digit shows, in the earlier points, the final points and the hi-score, and fits its label.
#include "WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace strawlot;
using namespace strawlot::test;

namespace {

QLabel *label(const RealWindow &w, Control c) { return static_cast<QLabel *>(w.control(c)); }

void settle(RealWindow &w)
{
    w.click(Control::Picbtikku, 4);
    w.click(Control::Picbtikku, 11);
    QVERIFY(w.control(Control::Cmdjatko)->isVisible());
    w.click(Control::Cmdjatko);
}

// The caption is on one line and no wider than the label's inside.
bool fits(const QLabel *l)
{
    return !l->wordWrap() && l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() &&
           l->fontMetrics().height() <= l->contentsRect().height() + 1;
}

} // namespace

class LongPointsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void pointsPastTwoToTheThirtyTwoShowInFullAndFit()
    {
        RealWindow w;
        w->startAction()->trigger();
        // As if two thousand rounds had gone before; the long game on the rules reaches such
        // totals by play alone.
        const qint64 carried = 4'294'967'296LL + 987'654'321LL;
        w.rules.stateForTest().earlierPoints = carried;

        // With every value 0.5 the winners are sticks 2, 7, 10, 13 and 15, all LONG: 286 720 points,
        // and the bonus is a normal 16 000.
        for (int stick : {2, 7, 10, 13, 15})
            QVERIFY(w.drawAndAcknowledge(stick, 10));
        QCOMPARE(label(w, Control::Lblpoints)->text(), QStringLiteral(" 286720"));
        settle(w);
        const qint64 earlier = carried + 286720 + 16000;
        QVERIFY(earlier > (qint64(1) << 32));
        QCOMPARE(label(w, Control::Lblearl)->text(), QStringLiteral(" %1").arg(earlier));
        QVERIFY(w.control(Control::Lblearl)->isVisible());
        QVERIFY(fits(label(w, Control::Lblearl)));

        // A round of misses scores nothing and loses to the bonus.
        for (int stick : {0, 5, 9, 12, 14})
            QVERIFY(w.drawAndAcknowledge(stick, 10));
        settle(w);
        const qint64 finalPoints = earlier + 16000;
        QCOMPARE(label(w, Control::Lblohje)->text(), QStringLiteral("FINAL POINTS :  %1").arg(finalPoints));
        QVERIFY(w.control(Control::Lblohje)->isVisible());
        QVERIFY(fits(label(w, Control::Lblohje)));

        w.click(Control::Cmdfinal);
        QCOMPARE(w.rules.state().hiScore, finalPoints);
        w->startAction()->trigger();
        QCOMPARE(label(w, Control::Lblhi)->text(), QStringLiteral(" %1").arg(finalPoints));
        QVERIFY(w.control(Control::Lblhi)->isVisible());
        QVERIFY(fits(label(w, Control::Lblhi)));
    }
};

QTEST_MAIN(LongPointsWindowTest)
#include "long_points_window_test.moc"
