/*
 * Checks makeMessageBox against a stock QMessageBox built from the same request. The box must
 * leave room for its bold title plus 96 pixels. It must grow wider than the stock box where the
 * title needs it and match the stock width otherwise, always at the same height. A second case
 * checks that button texts, the default button and the window title are taken from the
 * MessageRequest.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QPushButton>

#include "pages/messagebox.h"

class TestMessageBox : public QObject {
    Q_OBJECT

private:
    // Measures the title in a bold copy of the box's own font; the test adds 96 pixels to this
    // width for the title bar's icon and buttons.
    static int titleNeeds(const QMessageBox& box, const QString& title)
    {
        QFont bold = box.font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(title);
    }

private slots:
    // The box is as wide as the longer of its text (Qt's own sizing) and its
    // title with the title bar's icon and buttons beside it.
    void boxFitsItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("widened");
        QTest::addRow("title longer than the text")
            << QStringLiteral("File 'config.txt' not found.") << QStringLiteral("!") << true;
        QTest::addRow("long Chinese title") << QStringLiteral("通讯端口未找到，请检查连接线和设备电源") << QStringLiteral("OK") << true;
        QTest::addRow("text longer than the title")
            << QStringLiteral("Error")
            << QStringLiteral("Cannot read file /home/operator/programs/a rather long program file name.dvf: "
                              "not a regular file")
            << false;
    }
    void boxFitsItsTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, widened);

        MessageRequest request;
        request.icon = QMessageBox::Information;
        request.title = title;
        request.text = text;
        // Both boxes are shown so Qt lays them out and their widths and heights are final before
        // they are compared.
        const std::unique_ptr<QMessageBox> box = makeMessageBox(request);
        box->show();
        QMessageBox plain(request.icon, title, text, request.buttons);
        plain.show();

        QVERIFY(box->width() >= titleNeeds(*box, title) + 96);
        // Widened rows must come out strictly wider than the stock box; the failure message prints
        // the stock width.
        if (widened)
            QVERIFY2(box->width() > plain.width(), qPrintable(QString::number(plain.width())));
        else
            QCOMPARE(box->width(), plain.width());
        // Only the width may differ: the title never changes the height.
        QCOMPARE(box->height(), plain.height());
    }

    void buttonsTakeTheirTextsAndDefault()
    {
        MessageRequest request;
        request.icon = QMessageBox::Question;
        request.title = QStringLiteral("提示");
        request.text = QStringLiteral("删除全部程式?");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::No;
        // Each standard button is mapped to the text it should show; the box is never shown, so
        // its buttons are read directly.
        request.buttonTexts = {{QMessageBox::Yes, QStringLiteral("是")}, {QMessageBox::No, QStringLiteral("否")}};
        const std::unique_ptr<QMessageBox> box = makeMessageBox(request);
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("是"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("否"));
        // The default button must be the one named in the request, here No, not Qt's own choice.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        QCOMPARE(box->windowTitle(), request.title);
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
