#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

#include "device/unitblocks.h"
#include "pages/page.h"

class QListWidget;

// Frame of the program page, to be filled in. What the connect flow and the
// other pages rely on already works: it fetches a program's five parts from the
// unit, publishes program 0 as g_programImage and keeps the program names.
class FormProg : public CPage
{
    Q_OBJECT
public:
    // Programs whose information the unit reports (1..45), plus 0.
    static constexpr int kInfoPrograms = 46;

    explicit FormProg(QWidget* parent = nullptr);

    // Requests the five parts of 'program' (above 48 means 1) and waits for
    // them, processing events; true when all five arrived.
    bool fetchProgram(int program);

    bool partArrived(int program, int part) const;
    QString programName(int program) const;
    bool programInUse(int program) const;
    int writtenPartCount() const { return m_writtenParts; }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private:
    void takeProgramPart(int program, int part);
    void takeProgramInfo(int program);
    void publishImage(int program);
    bool allPartsArrived(int program) const;

    std::vector<std::array<ProgramPartData, PROGRAM_PART_COUNT>> m_parts;
    std::vector<std::array<bool, PROGRAM_PART_COUNT>> m_arrived;
    std::array<QString, kInfoPrograms> m_names;
    std::array<bool, kInfoPrograms> m_inUse{};
    int m_writtenParts = 0;
    QWidget* m_lockCover = nullptr;
    QListWidget* m_list = nullptr;
};
