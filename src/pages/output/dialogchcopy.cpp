/*
 * Dialog that picks a source and a target output for a channel copy, each side from its own set of
 * radios loaded from a runtime form. A click on either side records the checked output, frees it
 * on the other side and hides, on each side, the output the other side holds. OK asks the device
 * to copy only when both sides are set, then closes the dialog; Cancel rejects it.
 */
#include "pages/output/dialogchcopy.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/runtimeform.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// The first checked button of a side, or -1.
template<std::size_t N>
int checkedIndex(const std::array<QRadioButton*, N>& buttons)
{
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i] && buttons[i]->isChecked())
            return int(i);
    return -1;
}

} // namespace

CDialogChCopy::CDialogChCopy(QWidget* parent)
    : CPageDialog(parent)
{
    loadRuntimeForm(this, QStringLiteral(":/forms/DialogChCopy.ui"));
    setWindowTitle(tr("Channel Copy"));

    // Buttons are found by name in the loaded form; any not found stays null and is skipped here
    // and in updateChoices.
    btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
    btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
    for (int i = 0; i < kOutputs; ++i) {
        m_sourceButtons[i] = findChild<QRadioButton*>(QStringLiteral("rBtnSrcOut%1").arg(i + 1));
        m_targetButtons[i] = findChild<QRadioButton*>(QStringLiteral("rBtnTagOut%1").arg(i + 1));
        if (m_sourceButtons[i])
            connect(m_sourceButtons[i], &QRadioButton::clicked, this, &CDialogChCopy::onSourceIndexChanged);
        if (m_targetButtons[i])
            connect(m_targetButtons[i], &QRadioButton::clicked, this, &CDialogChCopy::onTargetIndexChanged);
    }
    if (btnOk)
        connect(btnOk, &QPushButton::clicked, this, &CDialogChCopy::onChannelCopy);
    if (btnCancel)
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDialogChCopy::~CDialogChCopy() = default;

void CDialogChCopy::onSourceIndexChanged()
{
    choose(checkedIndex(m_sourceButtons), m_source, m_target);
}

void CDialogChCopy::onTargetIndexChanged()
{
    choose(checkedIndex(m_targetButtons), m_target, m_source);
}

void CDialogChCopy::choose(int index, int& side, int& other)
{
    // An output taken by this side is given up by the other.
    if (index >= 0) {
        // Worked: with target 3, picking source 3 sets the source to 3 and the target to -1.
        side = index;
        if (other == index)
            other = -1;
    }
    updateChoices();
}

void CDialogChCopy::updateChoices()
{
    // Each side hides the button of the output the other side holds, so one output cannot be both.
    for (int i = 0; i < kOutputs; ++i) {
        if (m_targetButtons[i])
            m_targetButtons[i]->setVisible(i != m_source);
        if (m_sourceButtons[i])
            m_sourceButtons[i]->setVisible(i != m_target);
    }
}

void CDialogChCopy::onChannelCopy()
{
    // Does nothing, and leaves the dialog open, until both sides hold an output.
    if (m_source < 0 || m_target < 0)
        return;
    // The model leaves copying empty: nothing changes in it or in the unit.
    g_pTop->device->copyChannel(m_source, m_target);
    accept();
}
