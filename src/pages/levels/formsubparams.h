#pragma once

#include <QWidget>

#include "device/idispwidget.h"

// Frame of the subwoofer parameters page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormSubParams : public QWidget, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit FormSubParams(QWidget* parent = nullptr);
    ~FormSubParams() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();
};
