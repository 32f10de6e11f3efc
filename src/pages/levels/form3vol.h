#pragma once

#include <QWidget>

#include "device/idispwidget.h"

// Frame of the three-fader strip (music, microphone, effect levels), to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class Form3Vol : public QWidget, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit Form3Vol(QWidget* parent = nullptr);
    ~Form3Vol() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();
};
