#pragma once

#include <QDialog>

#include <set>

#include "device/idispwidget.h"

// Frame of the VIP dialog (start-up logo upload), to be filled in. The page
// container opens it modally after its hidden key sequence while online.
class Dialogsec : public QDialog, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit Dialogsec(QWidget* parent = nullptr);
    ~Dialogsec() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();

private:
    std::set<int> m_ackedParts;
};
