/*
 * Draws the report picture as four panels, one below the other, from the level table and the time
 * series. Draw settles the axis maximum of a panel, calls Begin for its frame, grid and scale,
 * then adds bars or lines to the Panel it gets back. Begin may raise the maximum to a round
 * number, so later drawing must use the returned Panel and not the value passed in. Text goes
 * through CanvasText, so without a font the shapes still appear, unlabelled.
 */
#include "report/ReportChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "report/CanvasText.h"

using engine::Canvas2D;
using engine::Color;
using engine::Vec2;
using Align = CanvasText::Align;

namespace {

const Color kPaper = Color::FromBytes(250, 249, 245);
const Color kInk = Color::FromBytes(40, 42, 54);
const Color kGrid = Color::FromBytes(222, 222, 216);
const Color kMuted = Color::FromBytes(110, 112, 124);
const Color kBar = Color::FromBytes(64, 128, 200);
const Color kBoss = Color::FromBytes(214, 72, 64);
const Color kEarned = Color::FromBytes(222, 160, 24);
// Also the colour of the fire speed line and its legend, so a change here shows in two panels.
const Color kSpent = Color::FromBytes(64, 128, 200);
const Color kPower = Color::FromBytes(150, 80, 190);

constexpr int kLabel = 18;
constexpr int kHeading = 24;

std::string Number(double v, int decimals = 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// A round step for about `lines` grid lines up to `max`.
double NiceStep(double max, int lines) {
    // For a maximum of 7 and 5 lines, raw is 1.4 and power is 1, so the step is 2. The lower bound
    // keeps log10 finite when the maximum is zero. The last return only matters if rounding leaves
    // raw just above ten times the power.
    const double raw = std::max(max, 1e-9) / lines;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

struct Panel {
    float x, y, w, h;  // the plot area
    double yMax;
    // Canvas y grows downwards: 0 maps to the foot of the plot and yMax to its top. yMax must not
    // be zero, which Begin sees to.
    float Y(double v) const { return y + h - static_cast<float>(v / yMax) * h; }
};

// Holds what the panels share: the canvas, the text writer and a point buffer reused from line to
// line. It keeps only a reference to the canvas, which has to outlive it.
class Painter {
  public:
    Painter(Canvas2D& canvas, engine::Font* font) : _canvas(canvas), _text(canvas, font) {}

    // Frame, heading and the left axis with its grid; `percent` labels 0..1 as 0..100 %.
    Panel Begin(float top, const std::string& heading, double yMax, bool percent,
                const std::string& unit) {
        Panel p{90.f, top + 50.f, kWidthPlot, 250.f, yMax};
        _text.Draw(heading, 40.f, top + 28.f, kHeading, kInk);
        const double step = NiceStep(yMax, 5);
        // Gives the axis at least one step when yMax is zero.
        p.yMax = std::max(yMax, step);
        // Rounds the top up to a whole number of steps: 7 with step 2 becomes 8. The small
        // subtraction stops a maximum that is already a multiple, such as 1.0 with step 0.2, from
        // gaining an extra step through rounding.
        p.yMax = std::ceil(p.yMax / step - 1e-9) * step;
        // The slack of a hundredth of a step keeps the top grid line when the repeated additions
        // overshoot slightly.
        for (double v = 0; v <= p.yMax + step * 0.01; v += step) {
            const float y = p.Y(v);
            _canvas.Line({p.x, y}, {p.x + p.w, y}, 1.f, kGrid);
            const std::string label =
                percent ? Number(v * 100.0) + "%" : Number(v, step < 1.0 ? 1 : 0);
            _text.Draw(label, p.x - 10.f, y + 6.f, kLabel, kMuted, Align::Right);
        }
        if (!unit.empty()) _text.Draw(unit, p.x, top + 28.f + 0.f, kLabel, kMuted);
        _canvas.Line({p.x, p.y + p.h}, {p.x + p.w, p.y + p.h}, 2.f, kInk);
        return p;
    }

    void LevelBars(const Panel& p, const LevelTable& levels, bool attempts) {
        const auto& rows = levels.rows();
        if (rows.empty()) return;
        // Slots follow level numbers, not row positions, so a level without a row leaves a gap.
        // This relies on the rows being in ascending order.
        const int first = rows.front().level, last = rows.back().level;
        const float slot = p.w / static_cast<float>(last - first + 1);
        // Labels need about 28 pixels each. Sixty levels on the 1020 pixel plot have slots of 17,
        // so every second level is labelled, and the last one in any case.
        const int every = std::max(1, static_cast<int>(std::ceil(28.f / slot)));
        for (const LevelTable::Row& r : rows) {
            const float x = p.x + slot * static_cast<float>(r.level - first);
            const double v = attempts ? r.medianAttemptsToClear : r.clearRate;
            const Color c = r.boss ? kBoss : kBar;
            // A rate of zero is a real value and gives a bar without height; only NaN gets the
            // mark below.
            if (!std::isnan(v)) {
                const float top = p.Y(std::min(v, p.yMax));
                _canvas.FillRect(x + slot * 0.12f, top, slot * 0.76f, p.y + p.h - top, c);
            } else {
                // Never finished (or never cleared): a hollow mark at the foot.
                _canvas.Line({x + slot * 0.2f, p.y + p.h - 3.f}, {x + slot * 0.8f, p.y + p.h - 3.f},
                             2.f, kMuted);
            }
            // Drawn whether or not there is a bar, so a boss level without a value can still be
            // recognised.
            if (r.boss) _canvas.FillCircle({x + slot * 0.5f, p.y + p.h + 8.f}, 4.f, kBoss);
            if ((r.level - first) % every == 0 || r.level == last)
                _text.Draw(std::to_string(r.level), x + slot * 0.5f, p.y + p.h + 30.f, kLabel,
                           kMuted, Align::Centre);
        }
        _text.Draw("level", p.x + p.w, p.y + p.h + 52.f, kLabel, kMuted, Align::Right);
    }

    // A line over play time; `scale` maps the value onto the panel's axis.
    void TimeLine(const Panel& p, const PlayTimeSeries& series,
                  double (*pick)(const PlayTimeSeries::Point&), double scale, Color color) {
        const auto& points = series.points();
        if (points.size() < 2) return;
        // The last point's time is the right edge, the same mapping TimeAxis uses for its ticks;
        // both must agree or the curves shift against the labels. The lower bound avoids a
        // division by zero.
        const double end = std::max(points.back().time, 1e-9);
        _line.clear();
        for (const PlayTimeSeries::Point& pt : points)
            _line.push_back({p.x + static_cast<float>(pt.time / end) * p.w,
                             p.Y(std::min(pick(pt) * scale, p.yMax))});
        _canvas.Polyline(_line.data(), static_cast<int>(_line.size()), 3.f, color);
    }

    void TimeAxis(const Panel& p, double seconds) {
        // From three minutes on the axis counts minutes: 600 s gives a span of 10, a step of 2 and
        // ticks from 0 to 10. A span that is no multiple of the step has its last tick short of
        // the right edge.
        const bool minutes = seconds >= 180.0;
        const double span = minutes ? seconds / 60.0 : seconds;
        const double step = NiceStep(span, 6);
        for (double v = 0; v <= span + step * 0.01; v += step) {
            const float x = p.x + static_cast<float>(v / span) * p.w;
            _canvas.Line({x, p.y + p.h}, {x, p.y + p.h + 6.f}, 2.f, kInk);
            _text.Draw(Number(v, step < 1.0 ? 1 : 0), x, p.y + p.h + 30.f, kLabel, kMuted,
                       Align::Centre);
        }
        _text.Draw(minutes ? "play time (minutes)" : "play time (seconds)", p.x + p.w,
                   p.y + p.h + 52.f, kLabel, kMuted, Align::Right);
    }

    // `y` is the label's baseline; the colour swatch stands on it, with 8 pixels between swatch
    // and label.
    void Legend(float x, float y, const char* label, Color color) {
        _canvas.FillRect(x, y - 12.f, 22.f, 12.f, color);
        _text.Draw(label, x + 30.f, y, kLabel, kInk);
    }

    CanvasText& text() { return _text; }

    // 1020 pixels: a margin of 90 on each side, the left one for the axis labels and the right one
    // for the fire power labels.
    static constexpr float kWidthPlot = ReportChart::kWidth - 90.f - 90.f;

  private:
    Canvas2D& _canvas;
    CanvasText _text;
    std::vector<Vec2> _line;
};

}  // namespace

engine::Image ReportChart::Draw(const LevelTable& levels, const PlayTimeSeries& time,
                                const std::string& title) {
    engine::Image image(kWidth, kHeight);
    Canvas2D canvas(image);
    canvas.Clear(kPaper);
    Painter paint(canvas, engine::Font::Default());
    paint.text().Draw(title, 40.f, 50.f, 32, kInk);

    // Starting at 1 keeps the axis usable when no level was cleared; NaN medians are left out of
    // the maximum.
    double attemptsMax = 1.0;
    for (const LevelTable::Row& r : levels.rows())
        if (!std::isnan(r.medianAttemptsToClear))
            attemptsMax = std::max(attemptsMax, r.medianAttemptsToClear);
    // The panels start at 80, 450, 820 and 1190. The last one's caption has its baseline at 1542,
    // just inside kHeight, so a larger gap or another panel needs a taller image.
    const float gap = 370.f;
    float top = 80.f;

    Panel p = paint.Begin(top, "Clear rate per level", 1.0, true, "");
    paint.LevelBars(p, levels, false);
    paint.Legend(p.x + p.w - 330.f, top + 26.f, "normal level", kBar);
    paint.Legend(p.x + p.w - 160.f, top + 26.f, "boss level", kBoss);

    top += gap;
    p = paint.Begin(top, "Median attempts to clear a level", attemptsMax, false, "");
    paint.LevelBars(p, levels, true);

    top += gap;
    // The nonzero starting values keep both axes valid with all-zero data; powerTop is a divisor
    // below.
    double coinsMax = 1.0, speedMax = 1.0, powerMax = 0.01;
    for (const PlayTimeSeries::Point& pt : time.points()) {
        coinsMax = std::max({coinsMax, pt.earned, pt.spent});
        speedMax = std::max(speedMax, pt.fireSpeed);
        powerMax = std::max(powerMax, pt.firePower);
    }
    const double seconds = time.points().empty() ? 0.0 : time.points().back().time;
    p = paint.Begin(top, "Coins earned and spent (mean per session)", coinsMax, false, "");
    paint.TimeLine(
        p, time, [](const PlayTimeSeries::Point& pt) { return pt.earned; }, 1.0, kEarned);
    paint.TimeLine(
        p, time, [](const PlayTimeSeries::Point& pt) { return pt.spent; }, 1.0, kSpent);
    paint.TimeAxis(p, seconds);
    paint.Legend(p.x + p.w - 280.f, top + 26.f, "earned", kEarned);
    paint.Legend(p.x + p.w - 150.f, top + 26.f, "spent", kSpent);

    top += gap;
    // Both on one axis: speed in bullets a second, power as a share of its peak, in the
    // speed axis's units, labelled on the right.
    p = paint.Begin(top, "Fire speed (bullets/s) and fire power (right axis)", speedMax, false, "");
    // The power axis gets its own round top, which is then stretched to the height of the speed
    // axis. A peak of 1.8 gives step 0.5 and top 2.0; on a speed axis up to 25 the scale is 12.5,
    // so the peak is drawn at 22.5 and the top label reads 200%.
    const double powerStep = NiceStep(powerMax, 4);
    const double powerTop = std::ceil(powerMax / powerStep - 1e-9) * powerStep;
    const double powerScale = p.yMax / powerTop;
    paint.TimeLine(
        p, time, [](const PlayTimeSeries::Point& pt) { return pt.fireSpeed; }, 1.0, kSpent);
    paint.TimeLine(
        p, time, [](const PlayTimeSeries::Point& pt) { return pt.firePower; }, powerScale, kPower);
    for (double v = 0; v <= powerTop + powerStep * 0.01; v += powerStep) {
        paint.text().Draw(Number(v * 100.0) + "%", p.x + p.w + 10.f, p.Y(v * powerScale) + 6.f,
                          kLabel, kPower);
    }
    paint.TimeAxis(p, seconds);
    paint.Legend(p.x + p.w - 330.f, top + 26.f, "fire speed", kSpent);
    paint.Legend(p.x + p.w - 170.f, top + 26.f, "fire power", kPower);
    return image;
}
