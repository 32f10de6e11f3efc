/*
 * Checks the store's name dialog as built from its form, its 15-character cap on the edit, and
 * what each way of closing leaves in resultCode and name. Closing is driven from a zero-delay
 * timer that runs once exec has started the dialog's loop.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "programs/dialoginputstr.h"

// The name dialog of the program store: only OK gives the result code 10
// and the typed name followed by 21 blanks.
class TestDialogInputStr : public QObject
{
    Q_OBJECT

private:
    static QLineEdit* edit(DialogInputStr& d) { return d.findChild<QLineEdit*>(QStringLiteral("lineEdit")); }
    static QPushButton* button(DialogInputStr& d, const char* name)
    {
        return d.findChild<QPushButton*>(QLatin1String(name));
    }

private slots:
    void form()
    {
        DialogInputStr d;
        QCOMPARE(d.objectName(), QStringLiteral("DialogInputStr"));
        QCOMPARE(d.size(), QSize(267, 96));
        QCOMPARE(d.windowTitle(), QString());
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("输入程式名称"));
        QCOMPARE(edit(d)->geometry(), QRect(50, 30, 161, 20));
        QCOMPARE(edit(d)->maxLength(), 15);
        QCOMPARE(button(d, "pushButton")->text(), QStringLiteral("确定"));
        QCOMPARE(button(d, "pushButton_2")->text(), QStringLiteral("取消"));
        // Before any close the result code is 0.
        QCOMPARE(int(d.resultCode), 0);

        d.setName(QStringLiteral("A name longer than fifteen"));
        // QLineEdit cuts text to its maxLength, so only the first 15 characters remain.
        QCOMPARE(edit(d)->text(), QStringLiteral("A name longer t"));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<QString>("name");
        // OK appends exactly 21 blanks to whatever text was in the edit.
        const QString pad(21, QLatin1Char(' '));
        QTest::newRow("ok") << "Hall" << "ok" << 10 << "Hall" + pad;
        // OK with an empty edit still yields the 21 blanks alone.
        QTest::newRow("ok with nothing typed") << "" << "ok" << 10 << pad;
        QTest::newRow("ok with two-byte characters") << "中文" << "ok" << 10 << "中文" + pad;
        // Cancel and Escape leave resultCode 0 and name empty, whatever was typed or preset.
        QTest::newRow("cancel after typing") << "Hall" << "cancel" << 0 << "";
        QTest::newRow("escape") << "Hall" << "escape" << 0 << "";
    }

    void closing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(int, resultCode);
        QFETCH(QString, name);
        DialogInputStr d;
        // The preset text is replaced by setText in the timer, so only the row's text counts.
        d.setName(QStringLiteral("Preset "));
        QTimer::singleShot(0, &d, [&] {
            edit(d)->setText(typed);
            if (how == QLatin1String("ok"))
                QTest::mouseClick(button(d, "pushButton"), Qt::LeftButton);
            else if (how == QLatin1String("cancel"))
                QTest::mouseClick(button(d, "pushButton_2"), Qt::LeftButton);
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        d.exec();
        QCOMPARE(int(d.resultCode), resultCode);
        QCOMPARE(d.name, name);
        // Every way of closing hides the dialog.
        QVERIFY(!d.isVisible());
    }
};

QTEST_MAIN(TestDialogInputStr)
#include "test_dialoginputstr.moc"
