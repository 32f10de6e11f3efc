#include <QtTest>

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QSpinBox>

#include <memory>

#include "mainwindowrig.h"
#include "pagerig.h"

namespace {

// The text a spin box shows for a value, without prefix and suffix, as it
// formats it itself.
struct SpinText : QSpinBox {
    using QSpinBox::textFromValue;
};
struct DoubleSpinText : QDoubleSpinBox {
    using QDoubleSpinBox::textFromValue;
};

// A value other than the box's own (its maximum, else its minimum) and the
// keys that type it.
QString keysForAnotherValue(const QAbstractSpinBox* box, double* value)
{
    if (auto* spin = qobject_cast<const QSpinBox*>(box)) {
        const int v = spin->value() != spin->maximum() ? spin->maximum() : spin->minimum();
        *value = v;
        return (spin->*(&SpinText::textFromValue))(v);
    }
    auto* spin = qobject_cast<const QDoubleSpinBox*>(box);
    const double v = spin->value() != spin->maximum() ? spin->maximum() : spin->minimum();
    *value = v;
    return (spin->*(&DoubleSpinText::textFromValue))(v);
}

double valueOf(const QAbstractSpinBox* box)
{
    if (auto* spin = qobject_cast<const QSpinBox*>(box))
        return spin->value();
    return qobject_cast<const QDoubleSpinBox*>(box)->value();
}

} // namespace

// Every spin box of the program the operator can type into, on every page of
// the real main window: a number typed key by key reaches the unit only once
// the operator ends it with Enter, never the values its first keys form.
class TestTypedValues : public QObject
{
    Q_OBJECT

private:
    MainWindowRig m_window;
    std::unique_ptr<PageRig> m_rig;
    QList<QPointer<QAbstractSpinBox>> m_boxes;

private slots:
    void initTestCase()
    {
        QVERIFY(m_window.start());
        m_rig = std::make_unique<PageRig>();
        for (QAbstractSpinBox* box : m_window.window()->findChildren<QAbstractSpinBox*>())
            if (box->isEnabled() && !box->isReadOnly())
                m_boxes << box;
        QVERIFY(m_boxes.size() > 50);
        // The music compressor's curve reports its start threshold as a drag
        // on the first ticks.
        m_rig->tick(3);
        m_rig->takeSent();
    }

    void cleanupTestCase()
    {
        m_rig.reset();
        m_window.finish();
    }

    void typingSendsNothingBeforeEnter_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < m_boxes.size(); ++i)
            QTest::addRow("%s", qPrintable(describe(m_boxes.at(i)))) << i;
    }

    void typingSendsNothingBeforeEnter()
    {
        QFETCH(int, index);
        QAbstractSpinBox* box = m_boxes.at(index);
        QVERIFY(box);
        m_rig->tick(2);
        m_rig->takeSent();

        double value = 0;
        const QString keys = keysForAnotherValue(box, &value);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : keys) {
            QTest::keyClicks(box, QString(key));
            QCoreApplication::processEvents(); // the key's delivery ends, as between typed keys
            m_rig->tick();
            QCOMPARE(m_rig->takeSent(), QStringList());
        }
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(valueOf(box), value);
        m_rig->tick(2);
        m_rig->takeSent();
    }
};

QTEST_MAIN(TestTypedValues)
#include "test_typedvalues.moc"
