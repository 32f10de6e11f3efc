#pragma once

#include "pages/editcycle.h"
#include "pages/page.h"

#include <QtGlobal>

#include <array>
#include <memory>

namespace Ui {
class FormMikeParams;
}

// The microphone input: noise gate, optimisation and enhancer. Beside them,
// out of the page's area, the six-point compressor (sent as one block) and
// the feedback suppression tab, whose being in view the page reports to the
// facade. The page container keeps it hidden in every section.
class FormMikeParams : public CPage
{
    Q_OBJECT
public:
    explicit FormMikeParams(QWidget* parent = nullptr);
    ~FormMikeParams() override;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // Bytes of the compressor block the unit takes: [112, on, x0, out0, ..,
    // x5, out5] and a spare 0 that only a curve edit sends along.
    static constexpr int kBlockSize = 15;

    void fillEnhanceItems();
    void showValues();
    void showPoints();
    void resetPoints();
    void sendBlock(int length);
    void reportFeedbackTab();

    std::unique_ptr<Ui::FormMikeParams> ui;
    CEditCycle m_cycle;
    CEditValue* m_noiseGate = nullptr;
    CEditValue* m_optimize = nullptr;
    CEditValue* m_enhance = nullptr;
    // Served after the curve's own block in the tick, so kept outside the
    // cycle's send order.
    CEditValue m_multiCompOn;
    quint8 m_fbcTick = 0;
    std::array<quint8, 20> m_block{};
};
