#pragma once

#include "device/eqmodel.h"
#include "pages/editcycle.h"
#include "pages/language.h"
#include "pages/output/eqtables.h"
#include "pages/page.h"

#include <array>
#include <memory>

namespace Ui {
class WidgetOutChannel;
}
class CEQQSpinBox;
class CFreqSpinBox;
class CRawDoubleSpinBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The equaliser of the current EQ channel: seven parametric bands (frequency,
// gain, Q, type, bypass), seven shown graphic bands, the choice between the
// two, the whole-equaliser bypass, the reset and the microphone's high-pass
// list; a crossover group outside the page's area is kept in step too.
//
// Band values are focus-gated edits served on the 50 ms tick: frequency and Q
// at most twice per burst, gain stored on every tick but sent only every third
// one, graphic gains likewise. Pending values are kept per channel and band,
// so every one is served whatever band or channel is current by then. Types,
// bypasses, slopes and the mode are sent at once. A refresh shows each value
// (a pending one as edited) in all of its controls and counts as no edit.
class CWidgetOutChannel : public CPage
{
    Q_OBJECT
public:
    explicit CWidgetOutChannel(QWidget* parent = nullptr);
    ~CWidgetOutChannel() override;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private slots:
    // Connected by name, the three crossover list combos a second time too.
    void on_ComboBox_MIKE_HPF_currentIndexChanged(int value);
    void on_spbxOutLPFFreq_mike_currentIndexChanged(int value);
    void on_radioButton_geq_clicked();
    void on_radioButton_peq_clicked();
    void on_btnBypass_clicked(bool checked);
    void on_btnOutEQReset_clicked();
    // The crossover group's own connections, made twice.
    void onOutLPFFreq_changed(int value);
    void onOutHPFSlope_changed(int value);
    void onOutLPFSlope_changed(int value);

private:
    struct PeqColumn
    {
        QWidget* column = nullptr;
        QPushButton* zeroDb = nullptr;
        QSlider* gain = nullptr;
        CRawDoubleSpinBox* gainBox = nullptr;
        CFreqSpinBox* freq = nullptr;
        CEQQSpinBox* q = nullptr;
        QComboBox* type = nullptr;
        QPushButton* bypass = nullptr;
    };
    struct GeqColumn
    {
        QWidget* column = nullptr;     // bands 1..7 only
        QPushButton* zeroDb = nullptr; // bands 1..7 only
        QSlider* slider = nullptr;
        QLabel* gainLabel = nullptr;
        QLabel* freqLabel = nullptr;
    };
    // An edit of one band value and the model's value it was made over.
    // Another page (a drag on the graph) that changes the value before the
    // edit is served overtakes it: the operator's later action wins.
    struct BandEdit : CEditValueOf<int>
    {
        int over = 0;
        void editOver(int value, int stored)
        {
            raw = value;
            over = stored;
            countBelow(2);
        }
        // Drops the edit when the model moved away from what it was made
        // over; true when it did.
        bool overtaken(int stored)
        {
            if (pending == 0 || stored == over)
                return false;
            pending = 0;
            raw = stored;
            return true;
        }
        // Taken into the model: the edit is now over the stored value.
        void stored(int value) { raw = over = value; }
        int shown(int stored) const { return pending > 0 && stored == over ? raw : stored; }
    };
    // Edits of one parametric band not yet served.
    struct PeqPending
    {
        BandEdit freq;
        BandEdit gain;
        BandEdit q;
    };
    static constexpr int kPeqColumns = 7;
    static constexpr int kGeqColumns = 7;

    void buildPeqColumns();
    void buildGeqColumns();
    void connectCrossoverGroup();
    void connectControls();
    void setControlRanges();

    // Edits of parametric band `band`; `control` is the one whose focus counts.
    PeqPending* operatorBandEdit(int band, const QWidget* control);
    void onBandFreq(int band, int value);
    void onBandGain(int band, int code, const QWidget* control);
    void onBandQ(int band, int value);
    void onBandType(int band, int index);
    void onBandBypass(int band, bool bypass);
    void onGeqGain(int band, int code, const QWidget* control);

    void serveEdits();
    void followLowPass();
    void layoutForTick(int ch, int mode);
    void applyLanguage();

    void layoutForChannel();
    void moveBandHighlight();
    void fillCrossoverGroup(int ch);
    void showColumns(int ch);
    void reloadFromModel();
    void loadProgramImage();
    void resetParametric(int ch);
    void resetGraphic(int ch);

    std::unique_ptr<Ui::WidgetOutChannel> ui;
    std::array<PeqColumn, kPeqColumns> m_peq;
    std::array<GeqColumn, kGraphBandCount> m_geq;

    // Every member is set before the form's signals can first fire.
    // The cycle is the page's gate only (the band values have their own
    // serving): what a refresh shows is no edit.
    CEditCycle m_cycle;
    int m_channel = 0;
    std::array<std::array<PeqPending, kGraphBandCount>, EQ_CHANNEL_COUNT> m_peqPending{};
    std::array<std::array<CEditValueOf<int>, kGraphBandCount>, EQ_CHANNEL_COUNT> m_geqPending{};
    CEditValueOf<int> m_lpfFollow;
    CEditValue m_mikeHpf;
    int m_tickCount = 0;
    CLanguageWatch m_language{237};
    quint8 m_lastChannel = 0xFF;
    quint8 m_lastBand = 0xFF;
    quint8 m_lastGeqBand = 0xFF;
    quint8 m_lastMode = 0xFF;
    quint8 m_changeFlag = 0;
};
