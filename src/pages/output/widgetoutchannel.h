#pragma once

#include <QWidget>

#include "device/idispwidget.h"

// Frame of the output channel page (equaliser and crossover), to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class CWidgetOutChannel : public QWidget, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit CWidgetOutChannel(QWidget* parent = nullptr);
    ~CWidgetOutChannel() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();
};
