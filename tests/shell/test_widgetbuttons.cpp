/*
 * Tests CWidgetButtons against a PageRig whose model is a CRemoteDevice wrapping a CLocalDevice.
 * Each test builds its own bar, sets state on the local device, broadcasts refresh 0x33 through
 * the rig and then reads the bar's buttons and actions. init makes a new rig per test and caches
 * its local device; cleanup zeroes the lock, edit block, override, channel and input link before
 * dropping the rig. Dialogs opened by clicks are driven by whenModal callbacks that record and
 * close them.
 */
#include <QtTest>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <memory>

#include "device/localdevice.h"
#include "device/remotedevice.h"
#include "pagerig.h"
#include "shell/startup.h"
#include "shell/widgetbuttons.h"
#include "whenmodal.h"

// The button bar: its states follow the model on every refresh, and each
// dialog it opens is gone, with its observer, once it closed.
class TestWidgetButtons : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageRig> rig;
    // Reached through the rig's model, so it is used only while rig exists; cleanup resets it
    // before rig.reset().
    CLocalDevice* local = nullptr;

    QPushButton* button(CWidgetButtons& bar, const char* name) { return requireChild<QPushButton>(&bar, name); }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        rig = std::make_unique<PageRig>();
        // The cast's result is dereferenced at once, so the rig's model must be a CRemoteDevice.
        local = dynamic_cast<CRemoteDevice*>(rig->model())->localDevice();
    }

    void cleanup()
    {
        // Zero values give the free state that the next test's rows assume.
        local->setLockState(0, 0);
        local->setEditBlocked(0, 0, 0);
        local->setEditOverride(0);
        local->setCurrentChannel(0);
        local->setInputLink(0);
        rig.reset();
    }

    void form()
    {
        CWidgetButtons bar;
        QCOMPARE(bar.maximumSize(), QSize(700, 320));
        QCOMPARE(button(bar, "btnProg")->geometry(), QRect(470, 280, 52, 28));
        QVERIFY(button(bar, "btnConnect")->isCheckable());
        QVERIFY(button(bar, "btnOut1")->isChecked());
        QCOMPARE(button(bar, "btnFile")->menu()->actions(), (QList<QAction*>{bar.openAction(), bar.saveAction()}));
        QCOMPARE(button(bar, "btnDevice")->menu()->actions(), QList<QAction*>{bar.searchAction()});
        QCOMPARE(button(bar, "btnComm")->text(), QStringLiteral("通讯测试"));
        QVERIFY(bar.findChild<QWidget*>(QStringLiteral("widgetStatus")));
    }

    void enablement_data()
    {
        QTest::addColumn<int>("lock");
        QTest::addColumn<int>("blocked");
        QTest::addColumn<int>("override");
        QTest::addColumn<bool>("lockButton");
        QTest::addColumn<bool>("others");  // program, channel copy, input link, open and save

        // Locked disables everything but the lock button; an edit block disables the lock button
        // too; an override restores everything when the bar is only blocked, but not when it is
        // also locked.
        QTest::newRow("free") << 0 << 0 << 0 << true << true;
        QTest::newRow("locked") << 1 << 0 << 0 << true << false;
        QTest::newRow("edit blocked") << 0 << 1 << 0 << false << false;
        QTest::newRow("blocked but overridden") << 0 << 1 << 1 << true << true;
        QTest::newRow("locked and overridden") << 2 << 1 << 1 << true << false;
    }

    void enablement()
    {
        QFETCH(int, lock);
        QFETCH(int, blocked);
        QFETCH(int, override);
        QFETCH(bool, lockButton);
        QFETCH(bool, others);
        CWidgetButtons bar;
        local->setLockState(quint8(lock), 0);
        local->setEditBlocked(blocked, 0, 0);
        local->setEditOverride(quint8(override));
        // The bar updates only on this broadcast, so it must come after all the setters.
        rig->broadcast(0x33);
        QCOMPARE(button(bar, "btnLock")->isEnabled(), lockButton);
        for (const char* name : {"btnProg", "btnChCopy", "btnInLink"})
            QCOMPARE(button(bar, name)->isEnabled(), others);
        QCOMPARE(bar.openAction()->isEnabled(), others);
        QCOMPARE(bar.saveAction()->isEnabled(), others);
    }

    void followsTheModel()
    {
        CWidgetButtons bar;
        rig->broadcast(0x33);
        // The rig starts online: connect is checked and search is disabled.
        QVERIFY(button(bar, "btnConnect")->isChecked());
        QVERIFY(!bar.searchAction()->isEnabled());

        local->setCurrentChannel(3);
        local->setInputLink(1);
        rig->setOnline(false);
        rig->broadcast(0x33);
        // With channel 3 current, only btnOut4 is checked, so button k stands for channel k - 1.
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(button(bar, ("btnOut" + QByteArray::number(k)).constData())->isChecked(), k == 4);
        QVERIFY(button(bar, "btnInLink")->isChecked());
        QVERIFY(!button(bar, "btnConnect")->isChecked());
        QVERIFY(bar.searchAction()->isEnabled());

        // A channel button only asks for a selection.
        local->setOutSelectFlag(0);
        // The click sets the select flag to 1 but leaves the current channel at 3.
        button(bar, "btnOut2")->click();
        QCOMPARE(local->getOutSelectFlag(), 1);
        QCOMPARE(local->getCurrentChannel(), 3);
    }

    // Without a searched port the connect button returns to the link state
    // and asks for a search first.
    void connectWithoutPort()
    {
        CWidgetButtons bar;
        rig->setOnline(false);
        QString said;
        // Registered before the click; it records the message text and closes the dialog so the
        // click can return.
        whenModal([&said](QWidget* modal) {
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("lblText")))
                said = label->text();
            modal->close();
        });
        button(bar, "btnConnect")->click();
        QVERIFY(!button(bar, "btnConnect")->isChecked());
        QCOMPARE(said, QStringLiteral("NO device had been find.\nPlease Search device first."));
    }

    // Every dialog is destroyed when it closes; those that follow the model
    // leave no observer behind, however often they are opened.
    void dialogsAreDestroyed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("lock") << "btnLock" << QStringList{"CDialogLock"};
        QTest::newRow("program manager, then comm test") << "btnProg" << QStringList{"CDialogProg", "DialogComm"};
        QTest::newRow("channel copy") << "btnChCopy" << QStringList{"CDialogChCopy"};
        QTest::newRow("comm test") << "btnComm" << QStringList{"DialogComm"};
        QTest::newRow("about") << "btnAbout" << QStringList{"DialogAbout"};
    }

    void dialogsAreDestroyed()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, opened);
        CWidgetButtons bar;
        // Baseline taken before any dialog opens; two rounds show that reopening adds no
        // observers.
        const int observers = local->observerCount();
        for (int round = 0; round < 2; ++round) {
            QStringList seen;
            std::function<void(QWidget*)> closeNext = [&](QWidget* modal) {
                seen << QString::fromLatin1(modal->metaObject()->className());
                // For btnProg the comm test dialog follows the program manager, so the handler
                // re-arms for it before closing the current one.
                if (seen.size() < opened.size())
                    whenModal(closeNext);
                const bool follows = seen.last() != QLatin1String("DialogComm") && seen.last() != QLatin1String("DialogAbout");
                // While it is open, a dialog that follows the model adds exactly one observer;
                // DialogComm and DialogAbout add none.
                QCOMPARE(local->observerCount() - observers, follows ? 1 : 0);
                modal->close();
            };
            whenModal(closeNext);
            button(bar, name.toLatin1().constData())->click();
            QCOMPARE(seen, opened);
            // Once the dialogs close, the observer count is back at baseline and no QDialog child
            // remains under the bar.
            QCOMPARE(local->observerCount(), observers);
            QCOMPARE(bar.findChildren<QDialog*>().size(), 0);
        }
    }
};

QTEST_MAIN(TestWidgetButtons)
#include "test_widgetbuttons.moc"
