// The odds chart: each strategy's figures reach the chart as handed over, and the PNG has the chart's size.
#include "OddsChart.h"

#include <QImageReader>
#include <QBuffer>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QBoxPlotSeries>
#include <QtCharts/QBoxSet>
#include <QtCharts/QLineSeries>
#include <QtTest/QtTest>

using namespace strawlot::odds;

namespace {

// Four strategies with figures that differ in every field, so a swap or a dropped one shows.
std::vector<Figures> someFigures()
{
    std::vector<Figures> out;
    const double chances[] = {0.415, 0.255, 0.292, 0.291};
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        Figures f;
        f.strategy = strategies[i];
        f.rounds = 1000;
        const auto k = static_cast<std::int64_t>(i + 1);
        f.pointsP10 = 100 * k;
        f.pointsQ1 = 1000 * k;
        f.pointsMedian = 2000 * k;
        f.pointsQ3 = 4000 * k;
        f.pointsP90 = 8000 * k;
        f.nextRoundWithoutFreeStick = chances[i];
        out.push_back(f);
    }
    return out;
}

QString nameText(Strategy s)
{
    return QString::fromLatin1(nameOf(s).data(), static_cast<qsizetype>(nameOf(s).size()));
}

} // namespace

class ChartTest : public QObject {
    Q_OBJECT

private slots:
    void theChanceChartHoldsOneBarForEachStrategyInItsOwnColumn()
    {
        const std::vector<Figures> figures = someFigures();
        const std::unique_ptr<QChart> chart = chanceChart(figures);
        QCOMPARE(chart->series().size(), 1);
        auto *bars = qobject_cast<QAbstractBarSeries *>(chart->series().first());
        QVERIFY(bars);
        const QList<QBarSet *> sets = bars->barSets();
        QCOMPARE(sets.size(), qsizetype(figures.size()));
        for (qsizetype i = 0; i < sets.size(); ++i) {
            QCOMPARE(sets[i]->label(), nameText(figures[std::size_t(i)].strategy));
            QCOMPARE(sets[i]->count(), qsizetype(figures.size()));
            for (qsizetype column = 0; column < sets[i]->count(); ++column)
                QCOMPARE(sets[i]->at(column), column == i ? figures[std::size_t(i)].nextRoundWithoutFreeStick * 100 : 0.0);
        }
        // Every strategy's colour is its own.
        for (qsizetype i = 0; i < sets.size(); ++i)
            for (qsizetype j = i + 1; j < sets.size(); ++j)
                QVERIFY(sets[i]->color() != sets[j]->color());
    }

    void thePointsChartHoldsOneBoxForEachStrategyOverTheBonusBand()
    {
        const std::vector<Figures> figures = someFigures();
        const std::unique_ptr<QChart> chart = pointsChart(figures);
        QBoxPlotSeries *boxes = nullptr;
        QAreaSeries *band = nullptr;
        for (QAbstractSeries *s : chart->series()) {
            if (auto *b = qobject_cast<QBoxPlotSeries *>(s)) {
                QVERIFY2(!boxes, "one box plot series holds every strategy's box");
                boxes = b;
            }
            if (auto *a = qobject_cast<QAreaSeries *>(s))
                band = a;
        }
        QVERIFY(boxes);
        QCOMPARE(boxes->count(), int(figures.size()));
        for (int i = 0; i < boxes->count(); ++i) {
            const Figures &f = figures[std::size_t(i)];
            const QBoxSet *box = boxes->boxSets()[i];
            QCOMPARE(box->label(), nameText(f.strategy));
            QCOMPARE(box->at(QBoxSet::LowerExtreme), qreal(f.pointsP10));
            QCOMPARE(box->at(QBoxSet::LowerQuartile), qreal(f.pointsQ1));
            QCOMPARE(box->at(QBoxSet::Median), qreal(f.pointsMedian));
            QCOMPARE(box->at(QBoxSet::UpperQuartile), qreal(f.pointsQ3));
            QCOMPARE(box->at(QBoxSet::UpperExtreme), qreal(f.pointsP90));
        }
        QVERIFY(band);
        QCOMPARE(band->lowerSeries()->at(0).y(), 11000.0);
        QCOMPARE(band->upperSeries()->at(0).y(), 20000.0);
    }

    void theChartIsAPngOfTheChartsSize()
    {
        Settings settings;
        settings.rounds = 1000;
        QByteArray png = QByteArray::fromStdString(chartPng(someFigures(), settings));
        QBuffer file(&png);
        QImageReader reader(&file);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(chartWidth, chartHeight));
    }
};

QTEST_MAIN(ChartTest)
#include "chart_test.moc"
