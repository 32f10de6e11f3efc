// Cost of keeping the response graph in step with a dragged band: the graph page's
// own timer allows 3 ms per step.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <memory>

#include "controls/audiocurve.h"
#include "controls/frequencytable.h"
#include "controls/responsecalc.h"

namespace {

constexpr int kGraphWidth = 920;  // the graph page's curve widget
constexpr int kGraphHeight = 200;

// One channel as the graph page builds it: 7 parametric bands, high- and low-pass.
struct Channel {
    std::array<CPEQCalculator, 7> bands;
    CXoverCalculator hpf;
    CXoverCalculator lpf;
    CChannelCalculator sum;
    CAudioCurve curve;
    int step = 0;

    Channel()
    {
        for (CCoordinateCalculator* c : all()) {
            c->setDbRange(-18.0, 18.0);
            c->setSize(kGraphWidth - 1, kGraphHeight - 1);
        }
        for (auto& b : bands)
            sum.addCalculator(&b);
        sum.addCalculator(&hpf);
        sum.addCalculator(&lpf);
        curve.setCalculator(&sum);
        curve.setPenColor(QColor(0, 255, 0));
        curve.setFillColor(QColor(0, 255, 0));
        curve.setPenWidth(2);
        curve.setFilled(true);
        recompute();
    }

    std::array<CCoordinateCalculator*, 10> all()
    {
        return {&bands[0], &bands[1], &bands[2], &bands[3], &bands[4],
                &bands[5], &bands[6], &hpf,      &lpf,      &sum};
    }

    // New settings every call, so nothing is skipped as unchanged.
    void recompute()
    {
        ++step;
        const int wiggle = step % 20;
        for (int i = 0; i < 7; ++i) {
            bands[i].bandType = i == 0 ? 1 : (i == 6 ? 2 : 0);
            bands[i].setBand(frequencyAtIndex(40 + 50 * i + wiggle), gainCodeToDb(90 + 20 * i + wiggle),
                             BandQTable[20 + i]);
        }
        hpf.setHighPass(frequencyAtIndex(100 + wiggle), 3);
        lpf.setLowPass(frequencyAtIndex(350 - wiggle), 2);
    }
};

void BM_ChannelRecompute(benchmark::State& state)
{
    Channel ch;
    for (auto _ : state)
        ch.recompute();
}
BENCHMARK(BM_ChannelRecompute)->Unit(benchmark::kMicrosecond);

// The summed response at every pixel column of the graph.
void BM_ChannelResponseAtEveryColumn(benchmark::State& state)
{
    Channel ch;
    std::array<double, kGraphWidth> columnHz;
    for (int x = 0; x < kGraphWidth; ++x)
        columnHz[x] = frequencyAtIndex(ch.sum.positionAtX(x));
    for (auto _ : state) {
        double total = 0.0;
        for (double hz : columnHz)
            total += ch.sum.responseAt(hz);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ChannelResponseAtEveryColumn)->Unit(benchmark::kMicrosecond);

void BM_CurveRender(benchmark::State& state)
{
    Channel ch;
    for (auto _ : state)
        ch.curve.render();
}
BENCHMARK(BM_CurveRender)->Unit(benchmark::kMicrosecond);

// A repaint of the curve widget: the grid, then the six channel curves.
void BM_GraphRepaint(benchmark::State& state)
{
    // As on the graph page only the selected channel's curve is shown.
    std::array<std::unique_ptr<Channel>, 6> channels;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        channels[k] = std::make_unique<Channel>();
        channels[k]->curve.render();
        channels[k]->curve.setVisible(k == 1);
    }
    CCoordinateCurve grid;
    grid.setCalculator(&channels[0]->sum);
    grid.setPenColor(QColor(91, 103, 103));
    QImage target(kGraphWidth, kGraphHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::black);
        QPainter painter(&target);
        grid.draw(&painter);
        for (auto& c : channels)
            c->curve.draw(&painter);
    }
}
BENCHMARK(BM_GraphRepaint)->Unit(benchmark::kMicrosecond);

// One step of a drag: recompute the channel, re-render its curve, repaint the graph.
void BM_DragStep(benchmark::State& state)
{
    // As on the graph page only the selected channel's curve is shown.
    std::array<std::unique_ptr<Channel>, 6> channels;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        channels[k] = std::make_unique<Channel>();
        channels[k]->curve.render();
        channels[k]->curve.setVisible(k == 1);
    }
    CCoordinateCurve grid;
    grid.setCalculator(&channels[0]->sum);
    QImage target(kGraphWidth, kGraphHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        channels[1]->recompute();
        channels[1]->curve.render();
        target.fill(Qt::black);
        QPainter painter(&target);
        grid.draw(&painter);
        for (auto& c : channels)
            c->curve.draw(&painter);
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
