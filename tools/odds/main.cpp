// strawlot-odds: plays many rounds of Strawlot by the game's own rules and tells a player's odds for each way of drawing.
#include "Odds.h"
#ifdef STRAWLOT_ODDS_CHART
#include "OddsChart.h"
#endif

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace strawlot::odds;

namespace {

constexpr const char *usage =
    "Usage: strawlot-odds [--rounds N] [--seed S] [--threads N] [--json] [--chart FILE.png]\n"
    "Plays N rounds (default 100000) for each way of drawing: in-order, last-group-first,\n"
    "interleaved and random, and prints the odds. The same seed gives the same figures\n"
    "on any number of threads (default: every core).\n";

constexpr std::int64_t maxRounds = 10'000'000;
constexpr int maxThreads = 256;

struct Options {
    Settings settings;
    bool json = false;
    std::string chart;
};

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "strawlot-odds: %s\n%s", message.c_str(), usage);
    std::exit(2);
}

// Whether everything written to `file` reached it: a full disc or a closed pipe shows only here,
// when the buffer is flushed, if not at an earlier write.
bool written(std::FILE *file)
{
    return std::fflush(file) == 0 && !std::ferror(file);
}

// Says why the program stops on standard error and gives its status.
int failure(const std::string &message)
{
    std::fprintf(stderr, "strawlot-odds: %s\n", message.c_str());
    return 1;
}

std::string reason()
{
    return std::strerror(errno);
}

template <class T> T whole(std::string_view option, std::string_view text, T low, T high)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        fail(std::string(option) + " wants a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not \"" + std::string(text) + "\"");
    return value;
}

Options parse(int argc, char **argv)
{
    Options o;
    const unsigned cores = std::thread::hardware_concurrency();
    o.settings.threads = cores > 0 ? static_cast<int>(std::min<unsigned>(cores, maxThreads)) : 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc)
                fail(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--rounds")
            o.settings.rounds = whole<std::int64_t>(arg, value(), 1, maxRounds);
        else if (arg == "--seed")
            o.settings.seed = whole<std::uint64_t>(arg, value(), 0, UINT64_MAX);
        else if (arg == "--threads")
            o.settings.threads = whole<int>(arg, value(), 1, maxThreads);
        else if (arg == "--json")
            o.json = true;
        else if (arg == "--chart") {
            o.chart = value();
            if (o.chart.empty())
                fail("--chart needs a file name");
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            std::exit(written(stdout) ? 0 : failure("cannot write the usage: " + reason()));
        } else
            fail("unknown option \"" + std::string(arg) + "\"");
    }
#ifndef STRAWLOT_ODDS_CHART
    if (!o.chart.empty())
        fail("--chart is not available: this build has no Qt Charts (install qt6-charts-dev and configure again)");
#endif
    return o;
}

std::string percent(double share)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

void printTable(const Options &o, const std::vector<Figures> &figures)
{
    std::printf("Strawlot odds: %s a strategy, seed %llu\n\n", roundsText(o.settings.rounds).c_str(),
                static_cast<unsigned long long>(o.settings.seed));
    std::printf("%-18s %31s %11s %15s %10s\n", "", "points of a round", "reach the", "next round", "rounds in");
    std::printf("%-18s %9s %10s %10s %11s %15s %10s\n", "strategy", "lower q.", "median", "upper q.", "bonus",
                "(no free stick)", "a game");
    for (const Figures &f : figures)
        std::printf("%-18s %9s %10s %10s %11s %15s %10.3f\n", std::string(nameOf(f.strategy)).c_str(),
                    grouped(f.pointsQ1).c_str(), grouped(f.pointsMedian).c_str(), grouped(f.pointsQ3).c_str(),
                    percent(f.reachBonus).c_str(), percent(f.nextRoundWithoutFreeStick).c_str(), f.roundsPerGame);
}

void printJson(const std::vector<Figures> &figures)
{
    std::printf("[\n");
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figures &f = figures[i];
        std::printf("  {\"strategy\": \"%s\", \"rounds\": %lld, \"points_median\": %lld, \"points_q1\": %lld, "
                    "\"points_q3\": %lld, \"reach_bonus\": %.6f, \"next_round_without_free_stick\": %.6f, "
                    "\"rounds_per_game\": %.6f}%s\n",
                    std::string(nameOf(f.strategy)).c_str(), static_cast<long long>(f.rounds),
                    static_cast<long long>(f.pointsMedian), static_cast<long long>(f.pointsQ1),
                    static_cast<long long>(f.pointsQ3), f.reachBonus, f.nextRoundWithoutFreeStick,
                    f.roundsPerGame, i + 1 < figures.size() ? "," : "");
    }
    std::printf("]\n");
}

} // namespace

// The chart's file, opened before a round is played so that a path that cannot be written fails at
// once; removed again if the program fails before the chart is whole in it.
class ChartFile {
public:
    explicit ChartFile(const std::string &path) : path(path), file(std::fopen(path.c_str(), "wb")) {}
    ~ChartFile()
    {
        if (file)
            abandon();
    }
    ChartFile(const ChartFile &) = delete;
    ChartFile &operator=(const ChartFile &) = delete;

    bool opened() const { return file != nullptr; }

    // Writes the whole chart and closes the file; false if any of it did not reach the file.
    bool write(const std::string &png)
    {
        const bool whole = std::fwrite(png.data(), 1, png.size(), file) == png.size() && written(file);
        const int saved = errno;
        if (!whole) {
            abandon();
            errno = saved;
            return false;
        }
        const bool closed = std::fclose(std::exchange(file, nullptr)) == 0;
        if (!closed)
            std::remove(path.c_str());
        return closed;
    }

private:
    // Only a regular file goes: a device such as /dev/null or /dev/full stays where it is.
    void abandon()
    {
        struct stat status {};
        const bool regular = ::fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
        std::fclose(std::exchange(file, nullptr));
        if (regular)
            std::remove(path.c_str());
    }

    std::string path;
    std::FILE *file;
};

int main(int argc, char **argv)
{
    const Options o = parse(argc, argv);
    std::unique_ptr<ChartFile> chart;
    if (!o.chart.empty()) {
        chart = std::make_unique<ChartFile>(o.chart);
        if (!chart->opened())
            return failure("cannot write the chart to " + o.chart + ": " + reason());
    }

    std::function<void(double)> progress;
    int shownPercent = -1;
    if (isatty(STDERR_FILENO))
        progress = [&shownPercent](double share) {
            const int p = static_cast<int>(share * 100);
            if (p != shownPercent) {
                shownPercent = p;
                std::fprintf(stderr, "\rstrawlot-odds: %3d %%", p);
            }
        };

    std::vector<Figures> figures;
    try {
        figures = simulate(o.settings, progress);
    } catch (const PlayFailed &f) {
        if (progress)
            std::fputc('\n', stderr);
        return failure(std::string("the rules went wrong: ") + f.what);
    }
    if (progress)
        std::fprintf(stderr, "\r%*s\r", 24, "");

    if (o.json)
        printJson(figures);
    else
        printTable(o, figures);
    if (!written(stdout))
        return failure("cannot write the figures: " + reason());

#ifdef STRAWLOT_ODDS_CHART
    if (chart) {
        const std::string png = chartPng(figures, o.settings);
        if (png.empty())
            return failure("cannot draw the chart");
        if (!chart->write(png))
            return failure("cannot write the chart to " + o.chart + ": " + reason());
    }
#endif
    return 0;
}
