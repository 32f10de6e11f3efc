#pragma once

#include <QWidget>

#include "device/idispwidget.h"

// Frame of the response graph page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class CWidgetGraph : public QWidget, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit CWidgetGraph(QWidget* parent = nullptr);
    ~CWidgetGraph() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();
};
