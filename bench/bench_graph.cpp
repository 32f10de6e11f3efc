// One drag step of the response graph as the operator feels it: the mouse
// moves a band point, the page stores the band in the model, its 3 ms timer
// announces the change, the channel is recomputed and the whole graph is
// repainted with all its curves. The timer allows 3 ms per step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "controls/curvewidget.h"
#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/output/widgetgraph.h"
#include "shell/startup.h"

namespace {

void sendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The music channel as it is tuned: seven bands of different gains and widths.
void tuneMusicChannel()
{
    IDEVICE* model = g_pTop->device;
    model->setCurrentChannel(1);
    for (int band = 0; band < 7; ++band) {
        PackedBand b;
        b.freq = quint16(60 + 45 * band);
        b.gain = quint16(band % 2 ? 90 + 10 * band : 200 - 5 * band);
        b.q = quint8(14 + 3 * band);
        b.typeFlags = quint8(band == 0 ? 1 : band == 6 ? 2 : 0);
        model->loadBandPacked(1, quint8(band), b);
    }
}

void BM_GraphDragStep(benchmark::State& state)
{
    CWidgetGraph page;
    tuneMusicChannel();
    page.resize(1000, 232);
    page.show();
    QApplication::processEvents();
    auto* curve = page.findChild<CCurveWidget*>(QStringLiteral("widgetCurve"));
    CHoverPoint* band = nullptr;
    for (CHoverPoint* p : curve->points())
        if (p->label == QLatin1String("3"))
            band = p;
    sendMouse(curve, QEvent::MouseButtonPress, QPoint(band->x, band->y), Qt::LeftButton);

    int step = 0;
    for (auto _ : state) {
        // A new position every step, so nothing is skipped as unchanged.
        const QPoint pos(300 + (step % 40) * 5, 40 + (step % 23) * 5);
        ++step;
        sendMouse(curve, QEvent::MouseMove, pos, Qt::LeftButton);
        page.timera_run();
        curve->repaint();
    }
    sendMouse(curve, QEvent::MouseButtonRelease, QPoint(), Qt::NoButton);
}
BENCHMARK(BM_GraphDragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KDSP_PORTS", ""); // no serial ports to search
    kdsp::prepareStartup();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
