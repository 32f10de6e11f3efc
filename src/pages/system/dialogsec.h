#pragma once

#include <QDialog>

#include <set>

#include "pages/page.h"

// Frame of the VIP dialog (start-up logo upload), to be filled in. The page
// container opens it modally after its hidden key sequence while online.
class Dialogsec : public CPageDialog
{
    Q_OBJECT
public:
    explicit Dialogsec(QWidget* parent = nullptr);

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private:
    std::set<int> m_ackedParts;
};
