#pragma once

// Base of every page and page-like dialog that follows the parameter model.
//
//   class FormSubVol : public CPage {
//       Q_OBJECT
//   public:
//       explicit FormSubVol(QWidget* parent = nullptr);
//   protected slots:
//       void onRefresh(int cmd, int arg1, int arg2) override;   // GUI thread
//       void onTimeOut() override;                              // GUI thread, every tick
//   };
//
// The base registers with the model when it is built and unregisters when it
// goes. The model's calls reach a small observer object owned by the page,
// never the page itself: refresh() only emits, so a refresh raised on a
// protocol worker is queued to the GUI thread, and no page code can run on
// the worker. Because that observer is complete before it is registered, a
// worker may broadcast while a page is still being built.
//
// A page's form is a .ui file beside its source (ui_<name>.h), with the
// value controls promoted to their classes in controls/; columns that repeat
// (bands, channels) are built in code from one description
// (pages/formcolumns.h) rather than drawn many times in the form.

#include "device/idispwidget.h"

#include <QDialog>
#include <QObject>
#include <QWidget>

// The observer that the model holds for one page. Emits only; safe to call
// from any thread.
class CPageLink : public QObject, public IDISPWIDGET
{
    Q_OBJECT
public:
    CPageLink() = default;
    void refresh(int cmd, int arg1, int arg2) override { emit notifyRefresh(cmd, arg1, arg2); }
    void timeOut() override { emit notifyTimeOut(); }

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();
};

// Registers a page's link with the model for as long as it lives, and wires
// link -> page signals -> page handlers.
class CPageRegistration
{
public:
    template<class Page>
    explicit CPageRegistration(Page* page)
    {
        QObject::connect(&m_link, &CPageLink::notifyRefresh, page, &Page::notifyRefresh);
        QObject::connect(&m_link, &CPageLink::notifyTimeOut, page, &Page::notifyTimeOut);
        QObject::connect(page, &Page::notifyRefresh, page, &Page::onRefresh);
        QObject::connect(page, &Page::notifyTimeOut, page, &Page::onTimeOut);
        attach();
    }
    ~CPageRegistration();
    CPageRegistration(const CPageRegistration&) = delete;
    CPageRegistration& operator=(const CPageRegistration&) = delete;

    // What the model holds for this page.
    IDISPWIDGET* observer() { return &m_link; }

private:
    void attach();

    CPageLink m_link;
    bool m_attached = false;
};

class CPage : public QWidget
{
    Q_OBJECT
public:
    explicit CPage(QWidget* parent = nullptr);

    IDISPWIDGET* observer() { return m_registration.observer(); }

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

protected slots:
    virtual void onRefresh(int cmd, int arg1, int arg2);
    virtual void onTimeOut();

private:
    friend class CPageRegistration;
    CPageRegistration m_registration{this};
};

// The same for dialogs that are built each time they open.
class CPageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CPageDialog(QWidget* parent = nullptr);

    IDISPWIDGET* observer() { return m_registration.observer(); }

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

protected slots:
    virtual void onRefresh(int cmd, int arg1, int arg2);
    virtual void onTimeOut();

private:
    friend class CPageRegistration;
    CPageRegistration m_registration{this};
};
