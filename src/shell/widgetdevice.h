#pragma once

#include <QObject>
#include <QWidget>

#include "device/idispwidget.h"

class QStackedWidget;
class CWidgetOutChannel;
class CWidgetGraph;
class CWidgetInGain;
class CWidgetButtons;
class FormToolButton;
class FormChTool;
class Form3Vol;
class FormCenterParams;
class FormMikeParams;
class FormCinemaVol;
class FormMikeVol;
class FormMikeEffect;
class FormSubParams;
class FormMainVol;
class FormSurroundVol;
class FormSurroundParams;
class FormSubVol;
class FormMike;
class FormSystemLockA;
class FormCenterVol;
class FormDeviceSetup;
class FormMainParams;
class FormProg;
class FormSystemSetup;

// Makes a widget deaf: consumes mouse presses, releases, double clicks, moves,
// key presses, wheel turns and frame clicks.
class QUserEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The pages the container builds, in building order.
struct WidgetDeviceForm
{
    QStackedWidget* stackedWidget = nullptr;
    CWidgetOutChannel* widgetOut1 = nullptr;
    CWidgetOutChannel* widgetOut2 = nullptr;
    QWidget* widgetOut3 = nullptr;
    QWidget* widgetOut4 = nullptr;
    QWidget* widgetOut5 = nullptr;
    QWidget* widgetOut6 = nullptr;
    FormToolButton* formtoolbutton = nullptr;
    FormChTool* formchtool = nullptr;
    CWidgetGraph* widget_curve = nullptr;
    QWidget* widget_online = nullptr;
    QWidget* widget_logo = nullptr;
    QWidget* widget_backbmp1 = nullptr;
    Form3Vol* widget_2 = nullptr;
    CWidgetOutChannel* widget_3 = nullptr;
    FormCenterParams* formcenterparams = nullptr;
    FormMikeParams* formmikeparams = nullptr;
    FormCinemaVol* formcinemavol = nullptr;
    CWidgetInGain* widgetInGain2 = nullptr;
    FormMikeVol* formmikevol = nullptr;
    FormMikeEffect* formmikeeffect = nullptr;
    FormSubParams* formsubparams = nullptr;
    FormMainVol* formmainvol = nullptr;
    FormSurroundVol* formsurroundvol = nullptr;
    FormSurroundParams* formsurroundparams = nullptr;
    FormSubVol* formsubvol = nullptr;
    CWidgetInGain* widgetInGain1 = nullptr;
    FormMike* widget = nullptr;
    FormSystemLockA* formsystemlocka = nullptr;
    FormCenterVol* formcentervol = nullptr;
    CWidgetButtons* widgetButtons = nullptr;
    FormDeviceSetup* QFormDeviceSetup = nullptr;
    FormMainParams* formmainparams = nullptr;
    FormDeviceSetup* Formdevicesetup = nullptr;
    FormProg* formprog = nullptr;
    FormSystemSetup* formsystemsetup = nullptr;
    QWidget* widget_online_2 = nullptr;
};

// The central widget: builds every page once, lays out the parameter pages of
// the selected section, toggles the setup pages on the tool bar's request and
// shows the link state.
class CWidgetDevice : public QWidget, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit CWidgetDevice(QWidget* parent = nullptr);
    ~CWidgetDevice() override;

    // Handled directly: only codes raised on the GUI thread are acted on.
    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

    void showPagesForMode(int mode);
    // false installs the input filter on every descendant, true removes it.
    virtual void setInputEnabled(bool on);

    const WidgetDeviceForm& form() const { return ui; }
    int keySequenceProgress() const { return keySequenceState; }

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void TimeOutSlot();
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupUi();

    WidgetDeviceForm ui;
    int keySequenceState = 0;
    int lastOnline = -5;
    quint8 sectionHint = 0;
    quint8 currentSection = 1;
    QUserEventFilter inputFilter;
};
