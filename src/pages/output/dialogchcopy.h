#pragma once

#include "pages/page.h"

#include <array>

class QPushButton;
class QRadioButton;

// Picks a source output and a different target output and asks the model to
// copy the one onto the other. The form is loaded from ":/forms/DialogChCopy.ui".
// An output chosen on one side is no longer offered on the other.
class CDialogChCopy : public CPageDialog
{
    Q_OBJECT
public:
    static constexpr int kOutputs = 6;

    explicit CDialogChCopy(QWidget* parent = nullptr);
    ~CDialogChCopy() override;

    int sourceChannel() const { return m_source; }
    int targetChannel() const { return m_target; }

private slots:
    void onSourceIndexChanged();
    void onTargetIndexChanged();
    void onChannelCopy();

private:
    void choose(int index, int& side, int& other);
    void updateChoices();

    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    std::array<QRadioButton*, kOutputs> m_sourceButtons{};
    std::array<QRadioButton*, kOutputs> m_targetButtons{};
    int m_source = -1;
    int m_target = -1;
};
