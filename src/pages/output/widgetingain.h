#pragma once

#include <QWidget>

#include "device/idispwidget.h"

// Frame of the input gain strip, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class CWidgetInGain : public QWidget, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit CWidgetInGain(QWidget* parent = nullptr);
    ~CWidgetInGain() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();
};
