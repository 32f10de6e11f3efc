#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QProgressDialog>

#include "pages/activation.h"

// A progress box, when it ends, hands activation back to where the operator
// works.
class TestActivation : public QObject
{
    Q_OBJECT

private:
    QMainWindow window;
    QWidget elsewhere; // another window that holds activation meanwhile

    void activate(QWidget* w)
    {
        w->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), w);
    }

private slots:
    void initTestCase()
    {
        window.show();
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
    }

    void endsOfAProgressBox_data()
    {
        QTest::addColumn<bool>("byValue"); // its last value, else hidden outright
        QTest::newRow("last value") << true;
        QTest::newRow("hidden") << false;
    }

    void endsOfAProgressBox()
    {
        QFETCH(bool, byValue);
        QProgressDialog progress;
        progress.setWindowFlags(Qt::ToolTip);
        activateMainWindowAfter(&progress);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        activate(&elsewhere);
        if (byValue)
            progress.setValue(progress.maximum());
        else
            progress.hide();
        QVERIFY(progress.isHidden());
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    // A modal dialog still open blocks the main window: it is the one.
    void modalDialogStaysInFront()
    {
        QDialog modal(&window);
        modal.setWindowModality(Qt::WindowModal);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        QProgressDialog progress(&modal);
        activateMainWindowAfter(&progress);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        activate(&elsewhere);
        progress.setValue(progress.maximum());
        QTRY_COMPARE(QApplication::activeWindow(), &modal);
    }
};

QTEST_MAIN(TestActivation)
#include "test_activation.moc"
