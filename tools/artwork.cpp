// Paints the title matches pixel by pixel and lays out the icon, so every asset comes out the same on every run.
#include "artwork.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace strawlot::artwork {
namespace {

// ---------------------------------------------------------------------------------------------
// Deterministic randomness: a fixed-seed generator and lattice noise, never the clock.

class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : m_state(seed) {}
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) * 0x1.0p-53; }

private:
    uint64_t m_state;
};

double latticeValue(int x, int y, uint32_t seed)
{
    uint64_t h = uint64_t(uint32_t(x)) * 0x9E3779B1u;
    h ^= uint64_t(uint32_t(y)) * 0x85EBCA77u + (h << 6) + (h >> 2);
    h ^= uint64_t(seed) * 0xC2B2AE3Du;
    SplitMix mix(h);
    return double(mix.next() >> 11) * 0x1.0p-53;
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Smooth value noise in [0, 1].
double valueNoise(double x, double y, uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = latticeValue(ix, iy, seed), b = latticeValue(ix + 1, iy, seed);
    const double c = latticeValue(ix, iy + 1, seed), d = latticeValue(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1.0 - ty) + (c + (d - c) * tx) * ty;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smoothstep(double e0, double e1, double x) { return smooth(clamp01((x - e0) / (e1 - e0))); }

// ---------------------------------------------------------------------------------------------
// A photograph-like match: square wooden stick, egg-shaped head, lit from the upper left.

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Light from the upper left and somewhat above, as on a desk lamp photo.
struct Light {
    double x, y, z;
    double hx, hy, hz; // half vector towards a viewer straight above
};

Light makeLight()
{
    double x = -0.45, y = -0.60, z = 0.66;
    const double n = std::sqrt(x * x + y * y + z * z);
    x /= n, y /= n, z /= n;
    double hx = x, hy = y, hz = z + 1.0;
    const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    return {x, y, z, hx / hn, hy / hn, hz / hn};
}

const Light kLight = makeLight();
const Rgb kWood{190, 157, 111};
const Rgb kHead{28, 22, 20};

struct MatchShape {
    double halfStick = 2.85; // square stick seen from above
    double headLength = 11.0;
    double headHalf = 3.8;
};

struct Match {
    double tipX = 0, tipY = 0; // the very end of the head
    double dirX = 1, dirY = 0; // unit vector from head to tail
    double length = 40;        // head tip to tail end
    uint32_t seed = 0;
    double tone = 1.0; // each stick is cut from a slightly different piece of wood
};

// A picture of w x h logical pixels drawn at `scale` device pixels to each: every geometry stays in
// logical pixels and only the sampling grid is finer, so a 2x picture shows the same matches in the
// same places as the 1x one.
struct Canvas {
    int width, height; // in device pixels
    double scale;
    std::vector<Rgb> px;
    Canvas(int w, int h, int scale = 1)
        : width(w * scale), height(h * scale), scale(scale), px(size_t(width) * size_t(height))
    {
    }
    Rgb &at(int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)]; }
};

// Where a point falls on a match: 0 outside, 1 on the head, 2 on the stick.
int matchPart(const Match &m, const MatchShape &s, double u, double v)
{
    const double centre = s.headLength * 0.46;
    const double semi = u < centre ? centre : s.headLength - centre;
    const double hx = (u - centre) / semi, hy = v / s.headHalf;
    if (hx * hx + hy * hy <= 1.0)
        return 1;
    if (u >= s.headLength * 0.5 && u <= m.length && std::abs(v) <= s.halfStick)
        return 2;
    return 0;
}

Rgb headColour(const Match &m, const MatchShape &s, double u, double v)
{
    const double centre = s.headLength * 0.46;
    const double semi = u < centre ? centre : s.headLength - centre;
    const double x = std::clamp((u - centre) / semi, -1.0, 1.0);
    const double y = std::clamp(v / s.headHalf, -1.0, 1.0);
    const double nzRaw = std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
    double nu = x * 0.85, nv = y * 0.85, nz = nzRaw + 0.15;
    const double n = std::sqrt(nu * nu + nv * nv + nz * nz);
    nu /= n, nv /= n, nz /= n;
    // Local axes: u along the match, v across it (to the match's right in screen terms).
    const double nx = nu * m.dirX - nv * m.dirY;
    const double ny = nu * m.dirY + nv * m.dirX;
    const double diffuse = std::max(0.0, nx * kLight.x + ny * kLight.y + nz * kLight.z);
    const double gloss = std::pow(std::max(0.0, nx * kLight.hx + ny * kLight.hy + nz * kLight.hz), 38.0);
    const double grit = 0.92 + 0.16 * valueNoise(u * 1.4, v * 1.4, m.seed ^ 0x51u);
    const double k = (0.5 + 0.78 * diffuse) * grit;
    const double shine = 0.62 * gloss;
    return {kHead.r * k + 175 * shine, kHead.g * k + 165 * shine, kHead.b * k + 155 * shine};
}

Rgb stickColour(const Match &m, const MatchShape &s, double u, double v)
{
    const double across = v / s.halfStick;
    // The stick's long edges are slightly rounded, so they catch or lose the light.
    const double tilt = (across < 0 ? -1.0 : 1.0) * smoothstep(0.4, 1.0, std::abs(across)) * 0.8;
    const double nz = std::sqrt(1.0 - tilt * tilt);
    const double nx = -tilt * m.dirY, ny = tilt * m.dirX;
    const double diffuse = std::max(0.0, nx * kLight.x + ny * kLight.y + nz * kLight.z) / kLight.z;
    const double gloss = std::pow(std::max(0.0, nx * kLight.hx + ny * kLight.hy + nz * kLight.hz), 24.0);

    // Grain runs along the stick: long streaks, fine fibres and broad patches of darker wood.
    const uint32_t seed = m.seed;
    const double streak = valueNoise(u * 0.085 + 17.0, v * 0.9 + 3.0, seed);
    const double fibre = valueNoise(u * 0.4, v * 2.4, seed ^ 0xA5u);
    const double patch = valueNoise(u * 0.035, v * 0.25, seed ^ 0x3Cu);
    const double grain = 0.5 * streak + 0.22 * fibre + 0.28 * patch;
    double f = (0.84 + 0.3 * grain) * m.tone;

    // Wood just behind the head is stained by the head's paste; the cut tail shows darker end grain.
    f *= 0.62 + 0.38 * smoothstep(s.headLength * 0.72, s.headLength + 2.2, u);
    f *= 0.8 + 0.2 * smoothstep(0.0, 1.0, m.length - u);

    const double light = 0.3 + 0.7 * diffuse;
    const double k = f * light;
    const double sheen = 16.0 * gloss;
    // Darker wood is also more saturated, like real pine.
    return {kWood.r * k + sheen, kWood.g * std::pow(k, 1.12) + sheen, kWood.b * std::pow(k, 1.3) + sheen * 0.8};
}

struct Box {
    int x0, y0, x1, y1;
};

// The device pixels a match (with a margin in logical pixels) may touch.
Box matchBox(const Match &m, const MatchShape &s, int margin, const Canvas &c)
{
    const double ex = m.tipX + m.dirX * m.length, ey = m.tipY + m.dirY * m.length;
    const double pad = s.headHalf + 1.0 + margin;
    Box b{int(std::floor((std::min(m.tipX, ex) - pad) * c.scale)), int(std::floor((std::min(m.tipY, ey) - pad) * c.scale)),
          int(std::ceil((std::max(m.tipX, ex) + pad) * c.scale)), int(std::ceil((std::max(m.tipY, ey) + pad) * c.scale))};
    b.x0 = std::max(b.x0, 0), b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, c.width - 1), b.y1 = std::min(b.y1, c.height - 1);
    return b;
}

constexpr int kSamples = 4; // per axis, so 16 samples a pixel

void localCoords(const Match &m, double x, double y, double &u, double &v)
{
    const double px = x - m.tipX, py = y - m.tipY;
    u = px * m.dirX + py * m.dirY;
    v = -px * m.dirY + py * m.dirX;
}

// Darkens whatever already lies under the match's shadow: the ground or earlier matches.
void castShadow(Canvas &c, const Match &m, const MatchShape &s, double offX, double offY, double sigma,
                double strength)
{
    const int margin = int(std::ceil(3 * sigma + std::max(std::abs(offX), std::abs(offY)))) + 1;
    const Box b = matchBox(m, s, margin, c);
    const int bw = b.x1 - b.x0 + 1, bh = b.y1 - b.y0 + 1;
    if (bw <= 0 || bh <= 0)
        return;
    std::vector<double> cover(size_t(bw) * size_t(bh), 0.0);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    double u, v;
                    localCoords(m, (b.x0 + x + (sx + 0.5) / kSamples) / c.scale - offX,
                                (b.y0 + y + (sy + 0.5) / kSamples) / c.scale - offY, u, v);
                    hits += matchPart(m, s, u, v) != 0;
                }
            cover[size_t(y) * size_t(bw) + size_t(x)] = double(hits) / (kSamples * kSamples);
        }

    const double blur = sigma * c.scale; // in device pixels
    const int radius = int(std::ceil(3 * blur));
    std::vector<double> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + radius)] = std::exp(-(i * i) / (2 * blur * blur));
    for (double &k : kernel)
        k /= sum;
    std::vector<double> tmp(cover.size(), 0.0);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            double acc = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int xx = x + i;
                if (xx >= 0 && xx < bw)
                    acc += kernel[size_t(i + radius)] * cover[size_t(y) * size_t(bw) + size_t(xx)];
            }
            tmp[size_t(y) * size_t(bw) + size_t(x)] = acc;
        }
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            double acc = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int yy = y + i;
                if (yy >= 0 && yy < bh)
                    acc += kernel[size_t(i + radius)] * tmp[size_t(yy) * size_t(bw) + size_t(x)];
            }
            const double k = 1.0 - strength * acc;
            Rgb &p = c.at(b.x0 + x, b.y0 + y);
            p.r *= k, p.g *= k, p.b *= k;
        }
}

void paintMatch(Canvas &c, const Match &m, const MatchShape &s)
{
    // A tight contact shadow and a wider soft one make the sticks sit on the ground.
    castShadow(c, m, s, 0.6, 0.8, 0.8, 0.36);
    castShadow(c, m, s, 1.7, 2.3, 1.7, 0.44);

    const Box b = matchBox(m, s, 1, c);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            Rgb acc;
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    double u, v;
                    localCoords(m, (x + (sx + 0.5) / kSamples) / c.scale, (y + (sy + 0.5) / kSamples) / c.scale, u, v);
                    const int part = matchPart(m, s, u, v);
                    if (part == 0)
                        continue;
                    const Rgb col = part == 1 ? headColour(m, s, u, v) : stickColour(m, s, u, v);
                    acc.r += col.r, acc.g += col.g, acc.b += col.b;
                    ++hits;
                }
            if (hits == 0)
                continue;
            const double a = double(hits) / (kSamples * kSamples);
            Rgb &p = c.at(x, y);
            p.r = p.r * (1 - a) + acc.r / hits * a;
            p.g = p.g * (1 - a) + acc.g / hits * a;
            p.b = p.b * (1 - a) + acc.b / hits * a;
        }
}

void fillGround(Canvas &c, uint32_t seed)
{
    const Rgb g{double(qRed(kGround)), double(qGreen(kGround)), double(qBlue(kGround))};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // A faint cloth-like texture: enough to look photographed, too little to show a seam.
            // Its weave follows logical pixels; the fine grain is one device pixel.
            const double n = (valueNoise(x / c.scale * 0.35, y / c.scale * 0.35, seed) - 0.5) * 1.6
                             + (latticeValue(x, y, seed ^ 0x77u) - 0.5) * 1.2;
            c.at(x, y) = {g.r + n, g.g + n * 0.9, g.b + n * 0.85};
        }
}

QImage toImage(const Canvas &c)
{
    QImage img(c.width, c.height, QImage::Format_RGB888);
    for (int y = 0; y < c.height; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < c.width; ++x) {
            const Rgb &p = c.px[size_t(y) * size_t(c.width) + size_t(x)];
            line[3 * x + 0] = uchar(std::clamp(std::lround(p.r), 0L, 255L));
            line[3 * x + 1] = uchar(std::clamp(std::lround(p.g), 0L, 255L));
            line[3 * x + 2] = uchar(std::clamp(std::lround(p.b), 0L, 255L));
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// The lettering. Letters are drawn on a grid whose unit is one match; a stroke is one or two
// matches laid end to end, and each listed stick has its head at the first point.

struct Stick {
    double hx, hy, tx, ty;
};

struct Glyph {
    std::vector<Stick> sticks;
};

constexpr double kPi = 3.14159265358979323846;

Glyph glyphS()
{
    return {{{2, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 1}, {1, 1, 2, 1}, {2, 1, 2, 2}, {2, 2, 1, 2}, {1, 2, 0, 2}}};
}

Glyph glyphT()
{
    return {{{1, 1, 1, 0}, {1, 2, 1, 1}, {0, 0, 1, 0}, {2, 0, 1, 0}}};
}

Glyph glyphR()
{
    // The leg leans 25 degrees and tucks its tail under the middle bar, which is laid after it.
    const double lean = 25.0 * kPi / 180.0;
    const double cx = 1.71, cy = 1.5, dx = 0.5 * std::sin(lean), dy = 0.5 * std::cos(lean);
    return {{{0, 2, 0, 1},
             {0, 1, 0, 0},
             {0, 0, 1, 0},
             {1, 0, 2, 0},
             {2, 0, 2, 1},
             {cx + dx, cy + dy, cx - dx, cy - dy},
             {2, 1, 1, 1},
             {1, 1, 0, 1}}};
}

Glyph glyphA()
{
    // Each leg is two matches; the bar sits where the legs are one match apart.
    const double lean = 21.0 * kPi / 180.0;
    const double sx = std::sin(lean), cy = std::cos(lean);
    const double apexX = 2 * sx, apexY = 2 - 2 * cy;
    const double barY = 1.3;
    return {{{apexX, apexY, apexX - sx, apexY + cy},
             {0, 2, apexX - sx, apexY + cy},
             {apexX + sx, apexY + cy, apexX, apexY},
             {apexX + 2 * sx, 2, apexX + sx, apexY + cy},
             {apexX - 0.5, barY, apexX + 0.5, barY}}};
}

Glyph glyphW()
{
    const double outer = 14.0 * kPi / 180.0, inner = 27.0 * kPi / 180.0;
    const double so = std::sin(outer), co = std::cos(outer), si = std::sin(inner), ci = std::cos(inner);
    const double v1 = 2 * so, mid = v1 + si, v2 = v1 + 2 * si, right = v2 + 2 * so;
    const double topY = 2 - 2 * co, midY = 2 - ci;
    return {{{0, topY, so, 2 - co},
             {so, 2 - co, v1, 2},
             {mid, midY, v1, 2},
             {v2, 2, mid, midY},
             {right, topY, right - so, 2 - co},
             {right - so, 2 - co, v2, 2}}};
}

Glyph glyphL()
{
    return {{{0, 0, 0, 1}, {0, 1, 0, 2}, {0, 2, 1, 2}, {1, 2, 2, 2}}};
}

Glyph glyphO()
{
    return {{{0, 0, 1, 0}, {1, 0, 2, 0}, {2, 0, 2, 1}, {2, 1, 2, 2}, {2, 2, 1, 2}, {1, 2, 0, 2}, {0, 2, 0, 1}, {0, 1, 0, 0}}};
}

struct Extent {
    double x0, y0, x1, y1;
};

Extent glyphExtent(const Glyph &g)
{
    Extent e{1e9, 1e9, -1e9, -1e9};
    for (const Stick &s : g.sticks) {
        e.x0 = std::min({e.x0, s.hx, s.tx}), e.x1 = std::max({e.x1, s.hx, s.tx});
        e.y0 = std::min({e.y0, s.hy, s.ty}), e.y1 = std::max({e.y1, s.hy, s.ty});
    }
    return e;
}

constexpr double kUnit = 39.0;     // pixels from one grid point to the next
constexpr double kJointGap = 1.2;  // matches laid end to end almost touch
constexpr double kLetterGap = 1.2; // in units, between the boxes of neighbouring letters

struct LineLayout {
    int width;
    double centreX; // where the lettering's middle falls in the picture
    std::vector<Glyph> glyphs;
    uint64_t seed;
};

// The game draws the pictures at x = 112, 152 and 208 in its 800-pixel window. All three lines are
// centred on one screen column, as far right as the narrow third picture allows, so the lying match
// drawn at x = 656 follows "STR" closely enough to read as a hyphen.
constexpr double kScreenCentreX = 438.0;

LineLayout layoutFor(int line)
{
    switch (line) {
    case 1:
        return {545, kScreenCentreX - 112, {glyphS(), glyphT(), glyphR()}, 0x5354520001ull};
    case 2:
        return {537, kScreenCentreX - 152, {glyphA(), glyphW()}, 0x4157000002ull};
    default:
        return {420, kScreenCentreX - 208, {glyphL(), glyphO(), glyphT()}, 0x4C4F540003ull};
    }
}

QImage renderLine(const LineLayout &layout, int scale)
{
    constexpr int kHeight = 102;
    constexpr double kMiddleY = 49.5; // a little above centre: the shadows fall downwards
    Canvas canvas(layout.width, kHeight, scale);
    SplitMix rng(layout.seed);
    fillGround(canvas, uint32_t(layout.seed));

    double total = 0;
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const Extent e = glyphExtent(layout.glyphs[i]);
        total += (e.x1 - e.x0) + (i ? kLetterGap : 0.0);
    }
    double penX = layout.centreX / kUnit - total / 2.0;
    const MatchShape shape;
    for (const Glyph &g : layout.glyphs) {
        const Extent e = glyphExtent(g);
        const double ox = penX - e.x0;
        const double oy = kMiddleY / kUnit - (e.y0 + e.y1) / 2.0;
        for (const Stick &s : g.sticks) {
            const double mx = (s.hx + s.tx) / 2.0 + ox, my = (s.hy + s.ty) / 2.0 + oy;
            double angle = std::atan2(s.ty - s.hy, s.tx - s.hx);
            // A hand laid them: none lies perfectly straight or perfectly in place.
            angle += rng.uniform(-1.1, 1.1) * kPi / 180.0;
            Match m;
            m.dirX = std::cos(angle), m.dirY = std::sin(angle);
            m.length = kUnit - kJointGap;
            const double cx = mx * kUnit + rng.uniform(-0.45, 0.45);
            const double cy = my * kUnit + rng.uniform(-0.45, 0.45);
            m.tipX = cx - m.dirX * m.length / 2.0;
            m.tipY = cy - m.dirY * m.length / 2.0;
            m.seed = uint32_t(rng.next());
            m.tone = rng.uniform(0.95, 1.05);
            paintMatch(canvas, m, shape);
        }
        penX += (e.x1 - e.x0) + kLetterGap;
    }
    return toImage(canvas);
}

// ---------------------------------------------------------------------------------------------
// The icon: a burning match in the sixteen VGA colours, drawn by hand pixel by pixel.

constexpr int kTransparent = 16;

// One character per pixel; '.' is transparent.
int paletteIndex(char ch)
{
    switch (ch) {
    case 'k': return 0;  // black
    case 'm': return 1;  // maroon
    case 'g': return 2;  // green
    case 'o': return 3;  // olive
    case 'n': return 4;  // navy
    case 'p': return 5;  // purple
    case 't': return 6;  // teal
    case 's': return 7;  // silver
    case 'd': return 8;  // grey
    case 'r': return 9;  // red
    case 'l': return 10; // lime
    case 'y': return 11; // yellow
    case 'b': return 12; // blue
    case 'f': return 13; // fuchsia
    case 'c': return 14; // aqua
    case 'w': return 15; // white
    default: return kTransparent;
    }
}

// clang-format off
const char *const kIcon32[32] = {
    "..........sssd..................",
    ".........ssssd..................",
    ".........sssd...................",
    "........d.......................",
    ".......ssd......................",
    "........ssd.....................",
    ".........sd.....................",
    ".........d......................",
    ".........r......................",
    "........ryr.....................",
    ".......ryyr.....................",
    "......rywyyr....................",
    ".....ryywyyyr...................",
    "....ryywwwyyr...................",
    "...ryyywwwyyyr..................",
    "..ryyywwwwwyyr..................",
    "..rryyrrrryyyyr.................",
    ".ryryrwrrrmyyyr.................",
    ".rryrrrrrrmmyyr.................",
    ".rrymrrrrmmmddr.................",
    ".rryymmrmmmykkyy................",
    "..rryymmmmyykkyyyy..............",
    "...rryyyyyrr..ooyyyy............",
    ".....rrrrr......ooyyyy..........",
    "..................ooyyyy........",
    "....................ooyyyy......",
    "......................ooyyyy....",
    "........................ooyyyy..",
    "..........................ooyy..",
    "............................oo..",
    "................................",
    "................................",
};

const char *const kIcon16[16] = {
    "................",
    ".....sss........",
    ".....sd.........",
    ".....r..........",
    "....ryr.........",
    "....rwyr........",
    "...rywyr........",
    "..rywwwyr.......",
    "..ryrrryr.......",
    ".ryrwrrmr.......",
    ".ryrrrmmdyy.....",
    ".ryymmmmkooyy...",
    "..ryyyyr...ooyy.",
    "...rrrr......ooy",
    "...............o",
    "................",
};
// clang-format on

void appendLe16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void appendLe32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// One icon entry: BITMAPINFOHEADER, palette, 4-bit colour rows and 1-bit AND mask, both bottom-up.
QByteArray bmpEntry(const QImage &pixels)
{
    const int size = pixels.width();
    const int colourStride = ((size * 4 + 31) / 32) * 4;
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray out;
    appendLe32(out, 40);
    appendLe32(out, quint32(size));
    appendLe32(out, quint32(size * 2)); // colour rows plus mask rows
    appendLe16(out, 1);
    appendLe16(out, 4);
    appendLe32(out, 0); // uncompressed
    appendLe32(out, quint32((colourStride + maskStride) * size));
    appendLe32(out, 0);
    appendLe32(out, 0);
    appendLe32(out, 16);
    appendLe32(out, 0);
    for (QRgb c : vgaPalette()) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(colourStride, '\0');
        for (int x = 0; x < size; ++x) {
            int index = pixels.pixelIndex(x, y);
            if (index == kTransparent)
                index = 0; // black under a set mask bit leaves the screen untouched
            row[x / 2] = char(uchar(row[x / 2]) | (x % 2 ? index : index << 4));
        }
        out.append(row);
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < size; ++x)
            if (pixels.pixelIndex(x, y) == kTransparent)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

// The smooth icon, in the same design as the pixel art, on a 32-unit grid. Its shapes and colours
// are data, so that the painted PNGs and the scalable SVG draw the same icon.

struct Stop {
    double at;
    int r, g, b, a = 255;
};
using Stops = std::vector<Stop>;

// Smoke: three puffs growing as they rise and drift; each lit from its upper left.
struct Puff {
    double x, y, r;
};
const Puff kPuffs[] = {{9.9, 7.2, 1.15}, {9.0, 4.6, 1.6}, {11.8, 1.9, 2.0}};
const Stops kPuffStops = {{0.0, 222, 222, 222, 235}, {0.6, 180, 180, 180, 225}, {1.0, 120, 120, 120, 210}};

// The flame: a teardrop around the head, white-hot above it and red at the rim; four cubic curves.
const QPointF kFlameStart(9.6, 8.2);
const QPointF kFlameCurves[4][3] = {{{11.2, 11.2}, {15.6, 14.2}, {15.2, 19.0}},
                                    {{14.8, 23.6}, {6.0, 25.6}, {2.4, 22.4}},
                                    {{-0.6, 19.6}, {1.2, 15.0}, {4.6, 12.6}},
                                    {{7.0, 10.8}, {8.8, 10.0}, {9.6, 8.2}}};
const QPointF kFlameCentre(8.2, 15.2), kFlameFocus(8.4, 14.0);
constexpr double kFlameRadius = 8.6, kFlameRim = 0.8;
const Stop kFlameRimColour{0, 205, 0, 0};
const Stops kFlameStops = {{0.0, 255, 255, 250}, {0.28, 255, 250, 150}, {0.55, 255, 225, 0}, {0.8, 255, 120, 0}, {1.0, 230, 20, 0}};

// The stick, yellow on its lit upper edge and olive below, charred next to the head.
const QPointF kStickFoot(12.0, 19.6);
const double kStickAngle = std::atan2(9.2, 18.0) * 180.0 / kPi;
const double kStickLength = std::hypot(18.0, 9.2);
const Stops kWoodStops = {{0.0, 255, 250, 120}, {0.45, 250, 225, 40}, {1.0, 128, 122, 10}};
const Stops kCharStops = {{0.0, 20, 16, 14}, {0.75, 60, 50, 40}, {1.0, 60, 50, 40, 0}};

// The head: a red bead, darker where it turns from the light, with one bright glint.
const QPointF kHeadCentre(8.0, 18.2);
constexpr double kHeadAngle = 24.0;
const Stops kHeadStops = {{0.0, 255, 70, 50}, {0.45, 225, 0, 0}, {1.0, 100, 0, 0}};
const Stop kGlint{0, 255, 255, 255, 230};

template<typename Gradient>
Gradient &withStops(Gradient &&g, const Stops &stops)
{
    for (const Stop &s : stops)
        g.setColorAt(s.at, QColor(s.r, s.g, s.b, s.a));
    return g;
}

QImage paintedIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);

    for (const Puff &puff : kPuffs) {
        QRadialGradient g(QPointF(puff.x - puff.r * 0.35, puff.y - puff.r * 0.35), puff.r * 1.4);
        p.setBrush(withStops(g, kPuffStops));
        p.drawEllipse(QPointF(puff.x, puff.y), puff.r, puff.r * 0.85);
    }

    QPainterPath flame;
    flame.moveTo(kFlameStart);
    for (const auto &c : kFlameCurves)
        flame.cubicTo(c[0], c[1], c[2]);
    {
        QRadialGradient g(kFlameCentre, kFlameRadius, kFlameFocus);
        p.setBrush(withStops(g, kFlameStops));
        p.setPen(QPen(QColor(kFlameRimColour.r, kFlameRimColour.g, kFlameRimColour.b), kFlameRim));
        p.drawPath(flame);
        p.setPen(Qt::NoPen);
    }

    p.save();
    p.translate(kStickFoot);
    p.rotate(kStickAngle);
    QLinearGradient wood(0, -1.5, 0, 1.5);
    p.setBrush(withStops(wood, kWoodStops));
    p.drawRect(QRectF(0.0, -1.5, kStickLength, 3.0));
    QLinearGradient char_(0, 0, 3.4, 0);
    p.setBrush(withStops(char_, kCharStops));
    p.drawRect(QRectF(-0.5, -1.5, 3.9, 3.0));
    p.restore();

    p.save();
    p.translate(kHeadCentre);
    p.rotate(kHeadAngle);
    QRadialGradient head(QPointF(-1.2, -1.1), 4.6);
    p.setBrush(withStops(head, kHeadStops));
    p.drawEllipse(QPointF(0, 0), 4.0, 3.1);
    p.setBrush(QColor(kGlint.r, kGlint.g, kGlint.b, kGlint.a));
    p.drawEllipse(QPointF(-1.7, -1.3), 0.75, 0.55);
    p.restore();

    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QString num(double v) { return QString::number(v, 'g', 8); }

QString svgColour(const Stop &s)
{
    QString out = QStringLiteral("stop-color=\"#%1\"").arg((s.r << 16) | (s.g << 8) | s.b, 6, 16, QLatin1Char('0'));
    if (s.a != 255)
        out += QStringLiteral(" stop-opacity=\"%1\"").arg(num(s.a / 255.0));
    return out;
}

QString svgFill(const Stop &s)
{
    QString out = QStringLiteral("fill=\"#%1\"").arg((s.r << 16) | (s.g << 8) | s.b, 6, 16, QLatin1Char('0'));
    if (s.a != 255)
        out += QStringLiteral(" fill-opacity=\"%1\"").arg(num(s.a / 255.0));
    return out;
}

QString svgStops(const Stops &stops)
{
    QString out;
    for (const Stop &s : stops)
        out += QStringLiteral("<stop offset=\"%1\" %2/>").arg(num(s.at), svgColour(s));
    return out;
}

} // namespace

QByteArray iconSvg()
{
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\">\n"
        "<title>Strawlot: a burning match</title>\n<defs>\n");
    for (size_t i = 0; i < std::size(kPuffs); ++i) {
        const Puff &puff = kPuffs[i];
        svg += QStringLiteral("<radialGradient id=\"puff%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" cy=\"%3\" r=\"%4\">%5</radialGradient>\n")
                   .arg(i)
                   .arg(num(puff.x - puff.r * 0.35), num(puff.y - puff.r * 0.35), num(puff.r * 1.4), svgStops(kPuffStops));
    }
    svg += QStringLiteral("<radialGradient id=\"flame\" gradientUnits=\"userSpaceOnUse\" cx=\"%1\" cy=\"%2\" r=\"%3\" fx=\"%4\" fy=\"%5\">%6</radialGradient>\n")
               .arg(num(kFlameCentre.x()), num(kFlameCentre.y()), num(kFlameRadius), num(kFlameFocus.x()),
                    num(kFlameFocus.y()), svgStops(kFlameStops));
    svg += QStringLiteral("<linearGradient id=\"wood\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"-1.5\" x2=\"0\" y2=\"1.5\">%1</linearGradient>\n")
               .arg(svgStops(kWoodStops));
    svg += QStringLiteral("<linearGradient id=\"char\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"3.4\" y2=\"0\">%1</linearGradient>\n")
               .arg(svgStops(kCharStops));
    svg += QStringLiteral("<radialGradient id=\"head\" gradientUnits=\"userSpaceOnUse\" cx=\"-1.2\" cy=\"-1.1\" r=\"4.6\">%1</radialGradient>\n")
               .arg(svgStops(kHeadStops));
    svg += QStringLiteral("</defs>\n");
    for (size_t i = 0; i < std::size(kPuffs); ++i) {
        const Puff &puff = kPuffs[i];
        svg += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"url(#puff%5)\"/>\n")
                   .arg(num(puff.x), num(puff.y), num(puff.r), num(puff.r * 0.85))
                   .arg(i);
    }
    QString path = QStringLiteral("M%1 %2").arg(num(kFlameStart.x()), num(kFlameStart.y()));
    for (const auto &c : kFlameCurves)
        path += QStringLiteral(" C%1 %2 %3 %4 %5 %6")
                    .arg(num(c[0].x()), num(c[0].y()), num(c[1].x()), num(c[1].y()), num(c[2].x()), num(c[2].y()));
    svg += QStringLiteral("<path d=\"%1 Z\" fill=\"url(#flame)\" stroke=\"#%2\" stroke-width=\"%3\"/>\n")
               .arg(path)
               .arg((kFlameRimColour.r << 16) | (kFlameRimColour.g << 8) | kFlameRimColour.b, 6, 16, QLatin1Char('0'))
               .arg(num(kFlameRim));
    svg += QStringLiteral("<g transform=\"translate(%1 %2) rotate(%3)\">\n"
                          "<rect x=\"0\" y=\"-1.5\" width=\"%4\" height=\"3\" fill=\"url(#wood)\"/>\n"
                          "<rect x=\"-0.5\" y=\"-1.5\" width=\"3.9\" height=\"3\" fill=\"url(#char)\"/>\n</g>\n")
               .arg(num(kStickFoot.x()), num(kStickFoot.y()), num(kStickAngle), num(kStickLength));
    svg += QStringLiteral("<g transform=\"translate(%1 %2) rotate(%3)\">\n"
                          "<ellipse cx=\"0\" cy=\"0\" rx=\"4\" ry=\"3.1\" fill=\"url(#head)\"/>\n"
                          "<ellipse cx=\"-1.7\" cy=\"-1.3\" rx=\"0.75\" ry=\"0.55\" %4/>\n</g>\n")
               .arg(num(kHeadCentre.x()), num(kHeadCentre.y()), num(kHeadAngle), svgFill(kGlint));
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}


QImage titleLine(int line, int scale)
{
    return renderLine(layoutFor(line), scale);
}

QImage lyingMatch(int scale)
{
    Canvas canvas(59, 19, scale);
    fillGround(canvas, 0x76u);
    SplitMix rng(0x7669697661ull);
    Match m;
    m.length = 45.0;
    m.tipX = 6.0;
    m.tipY = 8.6;
    m.dirX = 1.0, m.dirY = 0.0;
    m.seed = uint32_t(rng.next());
    m.tone = 1.0;
    paintMatch(canvas, m, MatchShape{});
    return toImage(canvas);
}

const QList<QRgb> &vgaPalette()
{
    static const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

QImage iconPixels(int size)
{
    const char *const *rows = size == 16 ? kIcon16 : kIcon32;
    QImage img(size, size, QImage::Format_Indexed8);
    QList<QRgb> table = vgaPalette();
    table.append(qRgba(0, 0, 0, 0));
    img.setColorTable(table);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.setPixel(x, y, uint(paletteIndex(rows[y][x])));
    return img;
}

QByteArray icoFile()
{
    const std::array<int, 2> sizes = {16, 32};
    std::array<QByteArray, 2> entries;
    for (size_t i = 0; i < sizes.size(); ++i)
        entries[i] = bmpEntry(iconPixels(sizes[i]));
    QByteArray out;
    appendLe16(out, 0);
    appendLe16(out, 1); // icon, not cursor
    appendLe16(out, quint16(sizes.size()));
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        out.append(char(sizes[i]));
        out.append(char(sizes[i]));
        out.append(char(16)); // colours in the palette
        out.append(char(0));
        appendLe16(out, 1); // planes
        appendLe16(out, 4); // bits per pixel
        appendLe32(out, quint32(entries[i].size()));
        appendLe32(out, offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray &e : entries)
        out.append(e);
    return out;
}

QImage iconImage(int size)
{
    if (size == 16 || size == 32)
        return iconPixels(size).convertToFormat(QImage::Format_ARGB32);
    return paintedIcon(size);
}

QList<QString> generatedFiles()
{
    return {"title1.png", "title2.png", "title3.png", "viiva.png",
            "title1@2x.png", "title2@2x.png", "title3@2x.png", "viiva@2x.png", "strawlot.ico",
            "icons/16/strawlot.png", "icons/32/strawlot.png", "icons/48/strawlot.png", "icons/128/strawlot.png",
            "icons/256/strawlot.png", "icons/scalable/strawlot.svg"};
}

QString writeAll(const QString &outputDir)
{
    QDir dir(outputDir);
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(scale);
        for (int line = 1; line <= 3; ++line)
            if (!titleLine(line, scale).save(dir.filePath(QStringLiteral("title%1").arg(line) + suffix), "PNG"))
                return QStringLiteral("cannot write title%1").arg(line) + suffix;
        if (!lyingMatch(scale).save(dir.filePath("viiva" + suffix), "PNG"))
            return QStringLiteral("cannot write viiva") + suffix;
    }
    QFile ico(dir.filePath("strawlot.ico"));
    if (!ico.open(QIODevice::WriteOnly) || ico.write(icoFile()) < 0)
        return QStringLiteral("cannot write strawlot.ico");
    ico.close();
    if (!dir.mkpath("icons/scalable"))
        return QStringLiteral("cannot create icons/scalable");
    QFile svg(dir.filePath("icons/scalable/strawlot.svg"));
    if (!svg.open(QIODevice::WriteOnly) || svg.write(iconSvg()) < 0)
        return QStringLiteral("cannot write icons/scalable/strawlot.svg");
    svg.close();
    for (int size : {16, 32, 48, 128, 256}) {
        const QString sub = QStringLiteral("icons/%1").arg(size);
        if (!dir.mkpath(sub) || !iconImage(size).save(dir.filePath(sub + "/strawlot.png"), "PNG"))
            return QStringLiteral("cannot write %1/strawlot.png").arg(sub);
    }
    return {};
}

} // namespace strawlot::artwork
