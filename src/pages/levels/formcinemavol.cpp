/*
 * Binds the six cinema output channels to edit values in one CEditCycle, each channel with a
 * volume and a mute. Both are added in one loop that pairs a row of kIndices with a row of the
 * local widget table. The values are pushed once at construction and never reloaded. A hidden line
 * edit and button can print the first ten bytes of the typed text as signed numbers.
 */
#include "pages/levels/formcinemavol.h"
#include "ui_formcinemavol.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"

namespace {

// Sizes both kIndices and the constructor's widget table; the rows of both must keep the same
// channel order.
constexpr int kChannels = 6;
// Volume and mute index of each channel, in channel order.
constexpr quint8 kIndices[kChannels][2] = {
    {CINEMA_MAIN_L_VOL, CINEMA_MAIN_L_MUTE}, {CINEMA_MAIN_R_VOL, CINEMA_MAIN_R_MUTE},
    {CINEMA_SUR_L_VOL, CINEMA_SUR_L_MUTE},   {CINEMA_SUR_R_VOL, CINEMA_SUR_R_MUTE},
    {CINEMA_CENTER_VOL, CINEMA_CENTER_MUTE}, {CINEMA_SUB_VOL, CINEMA_SUB_MUTE},
};
// The number of byte values showTextBytes always prints, however long the text is.
constexpr int kShownBytes = 10;

// Mute buttons first, then the captions, channel 0 first.
const std::vector<PageText> kTexts = {
    {"btn_music_left_gain", "静音", "Mute"},
    {"btn_music_right_gain", "静音", "Mute"},
    {"btn_sur_left_gain", "静音", "Mute"},
    {"btn_sur_right_gain", "静音", "Mute"},
    {"btn_cent_gain", "静音", "Mute"},
    {"btn_sub_gain", "静音", "Mute"},
    {"label_2", "主左", "Main L"},
    {"label_3", "主右", "Main R"},
    {"label_4", "环绕左", "SUR L"},
    {"label_5", "环绕右", "SUR R"},
    {"label_6", "中置", "CENT"},
    {"label_7", "超低音", "SUB"},
};

} // namespace

FormCinemaVol::FormCinemaVol(QWidget* parent)
    : CLevelPage(parent, 35, kTexts)
    , ui(std::make_unique<Ui::FormCinemaVol>())
{
    ui->setupUi(this);

    // Gathers one channel's widgets so the loop can bind them by index; row c must describe the
    // same channel as kIndices[c].
    struct Channel
    {
        QSlider* slider;
        QSpinBox* box;
        QAbstractButton* mute;
        QGroupBox* group;
    };
    const Channel channels[kChannels] = {
        {ui->slider_music_left_gain, ui->spinbox_music_left_gain, ui->btn_music_left_gain, ui->groupBox1},
        {ui->slider_music_right_gain, ui->spinbox_music_right_gain, ui->btn_music_right_gain, ui->groupBox2},
        {ui->slider_sur_left_gain, ui->spinbox_sur_left_gain, ui->btn_sur_left_gain, ui->groupBox3},
        {ui->slider_sur_right_gain, ui->spinbox_sur_right_gain, ui->btn_sur_right_gain, ui->groupBox4},
        {ui->slider_cent_gain, ui->spinbox_cent_gain, ui->btn_cent_gain, ui->groupBox5},
        {ui->slider_sub_gain, ui->spinbox_sub_gain, ui->btn_sub_gain, ui->groupBox6},
    };
    // Send order of the tick: the indices upwards, volume before mute.
    for (int c = 0; c < kChannels; ++c) {
        // Volume starts at 60 and mute at 0. Adding both inside the loop gives the send order main
        // L volume, main L mute, main R volume, and so on up to the subwoofer mute.
        CEditValue& volume = m_cycle.add(60, groupSender(&IDEVICE::setCinemaParam, kIndices[c][0]));
        CEditValue& mute = m_cycle.add(0, groupSender(&IDEVICE::setCinemaParam, kIndices[c][1]));
        m_cycle.bindPair(volume, channels[c].slider, channels[c].box);
        // The channel's group box goes to bindMute as the widget list tied to that mute.
        m_cycle.bindMute(mute, channels[c].mute, {channels[c].group});
    }
    // With no reload, these start values are what the widgets show until the operator edits them.
    m_cycle.push();

    // A hidden read-out of typed bytes, kept from the unit's bring-up.
    connect(ui->pushButton, &QPushButton::clicked, this, &FormCinemaVol::showTextBytes);
    // Both are hidden, so showTextBytes runs only if something shows and clicks the button.
    ui->lineEdit->hide();
    ui->pushButton->hide();
}

FormCinemaVol::~FormCinemaVol() = default;

void FormCinemaVol::showTextBytes()
{
    // Reads no further than the text goes; missing bytes show as 0.
    const QByteArray bytes = ui->lineEdit->text().toLocal8Bit();
    QString shown;
    for (int i = 0; i < kShownBytes; ++i) {
        // The qint8 cast prints bytes above 127 as negatives. In an ASCII-compatible locale, "AB"
        // prints as "65 66 0 0 0 0 0 0 0 0 " with a trailing space.
        const qint8 byte = i < bytes.size() ? qint8(bytes.at(i)) : qint8(0);
        shown += QString::number(byte) + QLatin1Char(' ');
    }
    // The result replaces the button's own caption.
    ui->pushButton->setText(shown);
}
