// Draws the odds chart with Qt Charts into an image, offscreen.
#include "OddsChart.h"

#include <QApplication>
#include <QBuffer>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QBoxPlotSeries>
#include <QtCharts/QBoxSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace strawlot::odds {

namespace {

const QString face = QStringLiteral("Lato");
const QColor ink(0x33, 0x33, 0x33);
const QColor faint(0x77, 0x77, 0x77);
const QColor gridGrey(0xe4, 0xe4, 0xe4);

// One colour per strategy, told apart also by readers with red-green colour blindness.
QColor colourOf(Strategy s)
{
    switch (s) {
    case Strategy::InOrder: return QColor(0x00, 0x72, 0xB2);
    case Strategy::LastGroupFirst: return QColor(0xD5, 0x5E, 0x00);
    case Strategy::Interleaved: return QColor(0x00, 0x9E, 0x73);
    case Strategy::Random: return QColor(0xCC, 0x79, 0xA7);
    }
    return Qt::gray;
}

QString nameText(Strategy s)
{
    return QString::fromUtf8(nameOf(s).data(), static_cast<qsizetype>(nameOf(s).size()));
}

QFont font(int pixels, int weight = QFont::Normal)
{
    QFont f(face);
    f.setPixelSize(pixels);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

QString groupedText(std::int64_t n)
{
    return QString::fromStdString(grouped(n));
}

// A panel with its title and, under it in small grey, what it shows.
std::unique_ptr<QChart> blankChart(const QString &title, const QString &about)
{
    auto chart = std::make_unique<QChart>();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setTitle(QStringLiteral("<div style=\"font-size:19px; font-weight:bold\">%1</div>"
                                   "<div style=\"font-size:13px; color:#777777\">%2</div>")
                        .arg(title, about));
    chart->setTitleFont(font(19));
    chart->setTitleBrush(ink);
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(8, 8, 8, 8));
    return chart;
}

void styleAxis(QAbstractAxis *axis)
{
    axis->setLabelsFont(font(14));
    axis->setLabelsBrush(ink);
    axis->setLinePen(QPen(faint, 1));
    axis->setGridLinePen(QPen(gridGrey, 1));
}

// The strategies' names under the columns of a panel.
QBarCategoryAxis *strategyAxis(const std::vector<Figures> &figures)
{
    auto *axis = new QBarCategoryAxis;
    for (const Figures &f : figures)
        axis->append(nameText(f.strategy));
    styleAxis(axis);
    axis->setGridLineVisible(false);
    axis->setTruncateLabels(false);
    return axis;
}

// A point scale from 0 to `top` with a label every `step`, written with grouped digits.
QCategoryAxis *pointsAxis(std::int64_t top, std::int64_t step)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(0);
    for (std::int64_t v = 0; v <= top; v += step)
        axis->append(groupedText(v), static_cast<qreal>(v));
    axis->setRange(0, static_cast<qreal>(top));
    styleAxis(axis);
    return axis;
}

} // namespace

std::unique_ptr<QChart> chanceChart(const std::vector<Figures> &figures)
{
    auto chart = blankChart(QStringLiteral("Chance of the next round"),
                            QStringLiteral("when no free game stick is held: the points reach the bonus,<br>"
                                           "or the bonus round gives a free game stick"));

    // One bar set for each strategy, its value in its own column only, stacked so that every column
    // shows the one bar in the strategy's colour under its name. (Several series, or sets side by
    // side, would each take a slice of every column.)
    auto *bars = new QStackedBarSeries;
    double highest = 0;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figures &f = figures[i];
        auto *set = new QBarSet(nameText(f.strategy));
        for (std::size_t j = 0; j < figures.size(); ++j)
            *set << (i == j ? f.nextRoundWithoutFreeStick * 100 : 0.0);
        set->setColor(colourOf(f.strategy));
        set->setBorderColor(colourOf(f.strategy));
        set->setLabelColor(Qt::white);
        set->setLabelFont(font(17, QFont::Bold));
        bars->append(set);
        highest = std::max(highest, f.nextRoundWithoutFreeStick * 100);
    }
    bars->setBarWidth(0.62);
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    bars->setLabelsFormat(QStringLiteral("@value %"));
    bars->setLabelsPrecision(3);
    chart->addSeries(bars);

    QBarCategoryAxis *x = strategyAxis(figures);
    chart->addAxis(x, Qt::AlignBottom);
    auto *y = new QValueAxis;
    y->setRange(0, std::max(10.0, std::ceil((highest + 8) / 10) * 10));
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(10);
    y->setLabelFormat(QStringLiteral("%d %"));
    styleAxis(y);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    return chart;
}

std::unique_ptr<QChart> pointsChart(const std::vector<Figures> &figures)
{
    auto chart = blankChart(QStringLiteral("Points of a round"),
                            QStringLiteral("box: the middle half of the rounds, line: the median,<br>"
                                           "whiskers: 10th to 90th percentile, yellow: the bonus drawn"));

    std::int64_t highest = 20000; // the top of the band
    for (const Figures &f : figures)
        highest = std::max(highest, f.pointsP90);
    const std::int64_t step = highest <= 50000 ? 5000 : 10000;
    const std::int64_t top = (highest + highest / 10 + step - 1) / step * step; // room over the whiskers

    // The bonus a round must reach, before the second pick doubles or halves it.
    const auto last = static_cast<qreal>(figures.size()) - 0.5;
    // An area series does not own its edges: the chart does.
    auto *low = new QLineSeries(chart.get()), *high = new QLineSeries(chart.get());
    low->append(-0.5, 11000);
    low->append(last, 11000);
    high->append(-0.5, 20000);
    high->append(last, 20000);
    auto *band = new QAreaSeries(high, low);
    band->setName(QStringLiteral("bonus drawn"));
    band->setColor(QColor(0xF2, 0xD8, 0x5C, 110));
    band->setBorderColor(QColor(0xC9, 0xA8, 0x1E));
    chart->addSeries(band);

    // One box for each strategy, in its column and colour. They belong to one series: Qt Charts
    // sets the boxes of several series side by side within every column.
    auto *boxes = new QBoxPlotSeries;
    for (const Figures &f : figures) {
        auto *box = new QBoxSet(static_cast<qreal>(f.pointsP10), static_cast<qreal>(f.pointsQ1),
                                static_cast<qreal>(f.pointsMedian), static_cast<qreal>(f.pointsQ3),
                                static_cast<qreal>(f.pointsP90), nameText(f.strategy));
        QColor fill = colourOf(f.strategy);
        fill.setAlpha(200);
        box->setBrush(fill);
        box->setPen(QPen(colourOf(f.strategy).darker(140), 2));
        boxes->append(box);
    }
    boxes->setBoxWidth(0.55);
    chart->addSeries(boxes);

    QBarCategoryAxis *x = strategyAxis(figures);
    chart->addAxis(x, Qt::AlignBottom);
    QCategoryAxis *y = pointsAxis(top, step);
    chart->addAxis(y, Qt::AlignLeft);
    band->attachAxis(x);
    band->attachAxis(y);
    boxes->attachAxis(x);
    boxes->attachAxis(y);
    return chart;
}

QImage renderChart(const std::vector<Figures> &figures, const Settings &settings)
{
    QGraphicsScene scene(0, 0, chartWidth, chartHeight);
    const int top = 78, bottom = 46, half = chartWidth / 2;

    auto *heading = scene.addSimpleText(QStringLiteral("Know your odds"), font(30, QFont::Bold));
    heading->setBrush(ink);
    heading->setPos(24, 14);
    auto *about = scene.addSimpleText(
        QStringLiteral("Strawlot, %1 played by the game's own rules for each way of drawing the fifty sticks")
            .arg(QString::fromStdString(roundsText(settings.rounds))),
        font(16));
    about->setBrush(faint);
    about->setPos(26, 50);

    std::unique_ptr<QChart> left = chanceChart(figures), right = pointsChart(figures);
    const QRectF panel(0, 0, half - 16, chartHeight - top - bottom);
    left->setGeometry(panel.translated(8, top));
    right->setGeometry(panel.translated(half + 8, top));

    scene.addItem(left.get());
    scene.addItem(right.get());

    auto *note = scene.addSimpleText(
        QStringLiteral("strawlot-odds --rounds %1 --seed %2").arg(settings.rounds).arg(settings.seed), font(12));
    note->setBrush(faint);
    note->setPos(chartWidth - 24 - note->boundingRect().width(), chartHeight - bottom + 16);

    // Lays out the charts, which a scene without a view only does when its events are handled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    QImage image(chartWidth, chartHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        scene.render(&painter, QRectF(image.rect()), scene.sceneRect());
    }
    scene.removeItem(left.get());
    scene.removeItem(right.get());
    return image;
}

std::string chartPng(const std::vector<Figures> &figures, const Settings &settings)
{
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) {
        // Nothing is shown: the offscreen platform needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "strawlot-odds";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !renderChart(figures, settings).save(&buffer, "PNG"))
        return {};
    return png.toStdString();
}

} // namespace strawlot::odds
