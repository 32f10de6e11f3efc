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

// The observer that the model holds for one page: refresh() and timeOut()
// only emit notifyRefresh and notifyTimeOut. Safe to call from any thread.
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

// Registers a page's link with the model for as long as it lives and hands
// the link's signals to the page's handlers on the page's (GUI) thread.
class CPageRegistration
{
public:
    template<class Page>
    explicit CPageRegistration(Page* page)
    {
        // The page is the context: a signal from a worker is queued to it.
        QObject::connect(&m_link, &CPageLink::notifyRefresh, page,
                         [page](int cmd, int arg1, int arg2) { page->onRefresh(cmd, arg1, arg2); });
        QObject::connect(&m_link, &CPageLink::notifyTimeOut, page, [page] { page->onTimeOut(); });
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

// A page (QWidget) or a page-like dialog (QDialog) that follows the model.
// onRefresh and onTimeOut run on the GUI thread; a page overrides the ones it
// needs (as slots or plain functions).
template<class Base>
class CPageOf : public Base
{
public:
    explicit CPageOf(QWidget* parent = nullptr)
        : Base(parent)
        , m_registration(this)
    {
    }

    IDISPWIDGET* observer() { return m_registration.observer(); }

protected:
    virtual void onRefresh(int /*cmd*/, int /*arg1*/, int /*arg2*/) {}
    virtual void onTimeOut() {}

private:
    friend class CPageRegistration;
    CPageRegistration m_registration;
};

using CPage = CPageOf<QWidget>;
using CPageDialog = CPageOf<QDialog>;
