#pragma once

#include "pages/editcycle.h"
#include "pages/music/effecttree.h"
#include "pages/page.h"

#include <array>
#include <memory>

namespace Ui {
class FormMikeEffect;
}

// The effects on the microphone: direct sound, echo (with a second tap in
// dual mode) and reverb, each value sent as a microphone-group parameter on
// the ticks after an edit and reloaded with every program. Out of sight it
// also keeps a few values that are never sent and the effect parameter tree.
class FormMikeEffect : public CPage
{
    Q_OBJECT
public:
    explicit FormMikeEffect(QWidget* parent = nullptr);
    ~FormMikeEffect() override;

    // The sixteen values the unit takes, in send order.
    enum Param {
        DirectVol,
        DirectPhase,
        DirectImage,
        EchoVol,
        EchoPhase,
        EchoDelay,
        EchoDepth,
        Echo2Delay,
        Echo2Depth,
        EchoToReverb,
        EchoType,
        ReverbVol,
        ReverbPhase,
        ReverbPreDelay,
        ReverbTime,
        ReverbType,
        ParamCount
    };

public slots:
    // Loads the preset of a reverb type into the tree's reverb values.
    void REVERB_PRESET(unsigned char type);

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showEffectValues();
    void echoTypeChosen(int index);
    void reverbTypeChosen(int index);
    void bindUnsent();

    std::unique_ptr<Ui::FormMikeEffect> ui;
    CEditCycle m_cycle;
    std::array<CEditValue*, ParamCount> m_values{};
    // Values of the panels below the page: edited and counted, never sent.
    CEditCycle m_unsent;
    std::unique_ptr<CEffectParamTree> m_tree;
};
