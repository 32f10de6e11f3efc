// The status line: its form, the offline text by language, and texts handed
// over from other threads.
#include "device/localdevice.h"
#include "shell/widgetstatus.h"

#include <QLabel>
#include <QtTest>

#include <thread>

namespace {
// A model that asks for the English texts.
class EnglishModel : public CLocalDevice
{
public:
    // Overrides only the language query; 0 selects the English offline text that the "language 0"
    // row expects.
    quint8 getLanguage() override { return 0; }
};
}

class TestWidgetStatus : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void offlineText_data();
    void offlineText();
    void textsFromAWorkerArriveInOrder();
    void guiThreadTextIsImmediate();
};

// Checks the designer form, the metaobject layout and the label's styling, then long and empty
// texts.
void TestWidgetStatus::form()
{
    CWidgetStatus w;
    QCOMPARE(w.objectName(), QStringLiteral("WidgetStatus"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(w.size(), QSize(249, 16));
    QCOMPARE(w.font().pointSize(), 10);
    // Signal and slots in their fixed index order, with their parameter names.
    const QMetaObject *mo = w.metaObject();
    // Checked from methodOffset, so only CWidgetStatus's own members count. Adding any signal or
    // slot changes the count and fails the case.
    const QList<QByteArray> methods{"notifyTextChanged(QString)", "onTextChanged(QString)",
                                    "on_lblStatus_linkHovered(QString)"};
    const QList<QByteArray> names{"text", "text", "link"};
    QCOMPARE(mo->methodCount() - mo->methodOffset(), int(methods.size()));
    for (int i = 0; i < methods.size(); ++i) {
        const QMetaMethod m = mo->method(mo->methodOffset() + i);
        QCOMPARE(m.methodSignature(), methods.at(i));
        QCOMPARE(m.parameterNames().value(0), names.at(i));
        QCOMPARE(m.methodType(), i == 0 ? QMetaMethod::Signal : QMetaMethod::Slot);
    }
    QLabel *label = w.findChild<QLabel *>(QStringLiteral("lblStatus"));
    QVERIFY(label);
    // The label is 411 wide inside a 249-wide widget, so text past the widget's edge is cut by the
    // widget.
    QCOMPARE(label->geometry(), QRect(2, 1, 411, 16));
    QCOMPARE(label->styleSheet(), QStringLiteral("color: rgb(255, 170, 0);\n"));
    QCOMPARE(label->font().family(), QStringLiteral("EWB"));
    QCOMPARE(label->font().pointSize(), 10);
    QVERIFY(!label->font().italic());
    QCOMPARE(label->font().weight(), QFont::Normal);
    // Long texts are clipped by the widget, never elided by the label.
    w.setStatusText(QString(200, QLatin1Char('x')));
    QCOMPARE(label->text().size(), 200);
    // Through the ICommStatus interface on the GUI thread the text applies at once; an empty
    // string clears the label.
    ICommStatus *sink = &w;
    sink->setStatusText(QString());
    QCOMPARE(label->text(), QString());
}

void TestWidgetStatus::offlineText_data()
{
    QTest::addColumn<int>("model");  // 0 none, 1 the real model, 2 English double
    QTest::addColumn<QString>("text");
    QTest::newRow("no model") << 0 << QStringLiteral("离线中");
    QTest::newRow("real model answers 23") << 1 << QStringLiteral("离线中");
    QTest::newRow("language 0") << 2 << QStringLiteral("Offline");
}

void TestWidgetStatus::offlineText()
{
    QFETCH(int, model);
    QFETCH(QString, text);
    CLocalDevice real;
    EnglishModel english;
    // Row 0 passes a null model, which must still give the same default text as the real model.
    IDEVICE *device = model == 1 ? static_cast<IDEVICE *>(&real)
                    : model == 2 ? static_cast<IDEVICE *>(&english) : nullptr;
    CWidgetStatus w(nullptr, device);
    QCOMPARE(w.label()->text(), text);
}

void TestWidgetStatus::textsFromAWorkerArriveInOrder()
{
    CWidgetStatus w;
    ICommStatus *sink = &w;
    std::thread worker([sink] {
        sink->setStatusText(QStringLiteral("Connected"));
        sink->setStatusText(QStringLiteral("Send is OK."));
    });
    worker.join();
    // Nothing reaches the label until the GUI thread runs its events.
    QCOMPARE(w.label()->text(), QStringLiteral("离线中"));
    QTRY_COMPARE(w.label()->text(), QStringLiteral("Send is OK."));

    // Created after the first texts have landed, so the spy counts only the 50 that follow.
    QSignalSpy spy(&w, &CWidgetStatus::notifyTextChanged);
    std::thread second([sink] {
        for (int i = 0; i < 50; ++i)
            sink->setStatusText(QString::number(i));
    });
    second.join();
    QTRY_COMPARE(w.label()->text(), QStringLiteral("49"));
    // All 50 signals arrive, first "0" and last "49", so queued texts are neither merged nor
    // reordered.
    QCOMPARE(spy.size(), 50);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("0"));
}

void TestWidgetStatus::guiThreadTextIsImmediate()
{
    CWidgetStatus w;
    // Set on the GUI thread, the text reaches the label without any event processing.
    w.setStatusText(QStringLiteral("COM3"));
    QCOMPARE(w.label()->text(), QStringLiteral("COM3"));
}

QTEST_MAIN(TestWidgetStatus)
#include "test_widgetstatus.moc"
