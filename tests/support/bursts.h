// Test helper that finds the beeps in raw audio by its energy envelope, the way a listener would.
#pragma once

#include "sound/Beeper.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bursts {

struct Burst
{
    double startMs;
    double lengthMs;
    double peak;
};

// One channel of `data`, as values in [-1, 1].
using Format = strawlot::ui::Beeper::Format;

inline QList<float> channel(const QByteArray &data, const Format &format, int which = 0)
{
    QList<float> out;
    const int frameBytes = format.bytesPerFrame();
    const int sampleBytes = format.channels > 0 ? frameBytes / format.channels : 0;
    if (frameBytes <= 0)
        return out;
    const qsizetype frames = data.size() / frameBytes;
    out.reserve(frames);
    for (qsizetype i = 0; i < frames; ++i) {
        const char *p = data.constData() + i * frameBytes + which * sampleBytes;
        switch (format.sample) {
        case Format::UInt8:
            out.append((quint8(*p) - 128) / 128.0f);
            break;
        case Format::Int16: {
            qint16 v;
            std::memcpy(&v, p, sizeof v);
            out.append(v / 32768.0f);
            break;
        }
        case Format::Int32: {
            qint32 v;
            std::memcpy(&v, p, sizeof v);
            out.append(float(v / 2147483648.0));
            break;
        }
        case Format::Float: {
            float v;
            std::memcpy(&v, p, sizeof v);
            out.append(v);
            break;
        }
        default:
            return {};
        }
    }
    return out;
}

// Bursts of sound in `signal`: stretches whose 2 ms peak envelope rises above a
// third of the loudest peak. Dips shorter than 10 ms do not split a burst, so a
// resampler's ripple cannot turn one beep into two; real gaps are 50 ms.
inline QList<Burst> find(const QList<float> &signal, int sampleRate)
{
    const qsizetype window = std::max<qsizetype>(1, sampleRate / 500);
    QList<float> envelope;
    for (qsizetype i = 0; i < signal.size(); i += window) {
        float peak = 0;
        for (qsizetype j = i; j < std::min(signal.size(), i + window); ++j)
            peak = std::max(peak, std::abs(signal[j]));
        envelope.append(peak);
    }
    const float loudest = envelope.isEmpty() ? 0.0f : *std::max_element(envelope.cbegin(), envelope.cend());
    // An absolute floor keeps dither or a quiet hiss from counting as beeps.
    const float threshold = std::max(0.02f, loudest / 3);
    const double windowMs = 1000.0 * window / sampleRate;
    const qsizetype mergeWindows = std::max<qsizetype>(1, qsizetype(10.0 / windowMs));

    QList<Burst> found;
    qsizetype start = -1;
    qsizetype lastLoud = -1;
    float peak = 0;
    auto close = [&] {
        found.append({start * windowMs, (lastLoud + 1 - start) * windowMs, peak});
        start = -1;
        peak = 0;
    };
    for (qsizetype w = 0; w < envelope.size(); ++w) {
        if (envelope[w] >= threshold) {
            if (start >= 0 && w - lastLoud > mergeWindows)
                close();
            if (start < 0)
                start = w;
            lastLoud = w;
            peak = std::max(peak, envelope[w]);
        }
    }
    if (start >= 0)
        close();
    return found;
}

inline QList<Burst> find(const QByteArray &data, const Format &format)
{
    return find(channel(data, format), format.rate);
}

// How long `data` lasts, in milliseconds.
inline double durationMs(const QByteArray &data, const Format &format)
{
    return format.bytesPerFrame() > 0 ? 1000.0 * (data.size() / format.bytesPerFrame()) / format.rate : 0;
}

inline double medianLength(QList<Burst> list)
{
    if (list.isEmpty())
        return 0;
    std::sort(list.begin(), list.end(), [](const Burst &a, const Burst &b) { return a.lengthMs < b.lengthMs; });
    return list[list.size() / 2].lengthMs;
}

} // namespace bursts
