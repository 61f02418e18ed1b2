// The odds chart: each strategy's chance of the next round and the spread of a round's points, drawn with Qt Charts.
#pragma once

#include "Odds.h"

#include <QImage>
#include <QString>
#include <QtCharts/QChart>

#include <memory>
#include <string>
#include <vector>

namespace strawlot::odds {

inline constexpr int chartWidth = 1200;
inline constexpr int chartHeight = 640;

// The two panels, built from the figures alone; a test reads back what each was handed.
// Left: one bar set for each strategy, its chance of the next round. Right: one box for each
// strategy, from the 10th to the 90th percentile of a round's points, over the band of bonus values.
std::unique_ptr<QChart> chanceChart(const std::vector<Figures> &figures);
std::unique_ptr<QChart> pointsChart(const std::vector<Figures> &figures);

// Both panels under one heading, chartWidth × chartHeight. Needs a QApplication.
QImage renderChart(const std::vector<Figures> &figures, const Settings &settings);

// The chart rendered offscreen as the bytes of a PNG file, making the application it needs if there
// is none; empty if it could not be encoded.
std::string chartPng(const std::vector<Figures> &figures, const Settings &settings);

} // namespace strawlot::odds
