#pragma once

#include <QMainWindow>

#include "device/ibusywatch.h"

class QAbstractSpinBox;
class QAction;
class CWidgetDevice;

// The program's only top-level window: hosts the page container, drives every
// page with the 50 ms tick (and with one more at once when a press, a focus
// change or Enter ends a typed number), swallows mouse input
// application-wide while a long operation runs (and shows the busy cursor for
// exactly that time), and logs the unit off when closed while online (or has
// a running connect press stop and log off). Its close marks the program as closing (isClosing), so every
// long operation stops at its next step.
class CMainWindow : public QMainWindow, private IBusyWatch
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1014;
    static constexpr int kHeight = 700;
    static constexpr int kShortHeight = 450;   // subwoofer, centre and effect sections
    static constexpr int kTickMs = 50;
    static constexpr int kLogOffWaitMs = 500;

    CMainWindow();
    ~CMainWindow() override;

    CWidgetDevice* container() const { return widget; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    QAction* actionSearch = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionOpen_Device = nullptr;
    QWidget* centralwidget = nullptr;
    CWidgetDevice* widget = nullptr;

signals:
    // The close was accepted and the unit logged off (or a running connect
    // press will log it off as it returns): the program may end.
    void closed();

public slots:
    void on_widget_destroyed();
    void on_widget_destroyed(QObject* object);

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab skip controls the operator cannot see.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    // The model's busy value started or stopped holding mouse input.
    void busyChanged(bool holdsInput) override;
    // Every page's tick: the timer's, or one at once for a typed number.
    void tick();
    // A number typed into `box` and not yet ended is taken and sent now.
    void serveTypedNumber(QAbstractSpinBox* box);

    int m_tickTimer = 0;
    // Whether this window pushed the busy cursor onto the override cursors.
    // Operations push and restore their own besides it, in pairs, so each
    // restore takes off one push and none is left standing.
    bool m_busyCursor = false;
    bool m_ticking = false;
};
