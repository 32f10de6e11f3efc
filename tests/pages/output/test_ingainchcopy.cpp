#include <QtTest>

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "controls/paramspinbox.h"
#include "device/idispwidget.h"
#include "outputrig.h"
#include "pages/output/dialogchcopy.h"
#include "pages/output/widgetingain.h"
#include "shell/startup.h"

// The input gain strip and the channel copy dialog: small pages whose model
// operations are left empty, so what they show and count is what there is.
class TestInGainChCopy : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageRig> rig;

private slots:
    void initTestCase() { kdsp::prepareStartup(); }
    void init() { rig = freshRig(); }
    void cleanup() { rig.reset(); }

    void stripStartsHiddenWithTwoChangesCounted()
    {
        CWidgetInGain strip;
        QVERIFY(strip.isHidden());
        QCOMPARE(strip.size(), QSize(80, 186));
        auto* box = child<COutGainSpinBox>(&strip, QStringLiteral("spbxInGain"));
        auto* slider = child<QSlider>(&strip, QStringLiteral("sldrInGain"));
        QCOMPARE(box->maximum(), 92);
        QCOMPARE(slider->value(), 80);
        QCOMPARE(box->text(), QStringLiteral("0.0 dB"));
        QCOMPARE(strip.changeCount(), 2);

        // The model keeps no input gain: the first tick hands 80 over and
        // reads 0 back; the second only counts down.
        rig->tick();
        QCOMPARE(strip.gainValue(), 0);
        QCOMPARE(strip.changeCount(), 1);
        rig->tick(2);
        QCOMPARE(strip.changeCount(), 0);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void stripCountsEveryChangeWithoutLimit()
    {
        CWidgetInGain strip;
        rig->tick(2);
        auto* slider = child<QSlider>(&strip, QStringLiteral("sldrInGain"));
        for (int v = 1; v <= 10; ++v)
            slider->setValue(v); // no focus needed
        QCOMPARE(strip.changeCount(), 10);
        QCOMPARE(child<QSpinBox>(&strip, QStringLiteral("spbxInGain"))->value(), 80); // not linked
        rig->tick(10);
        QCOMPARE(strip.changeCount(), 0);
    }

    void stripFollowsEditBlocking()
    {
        CWidgetInGain strip;
        localModel()->setEditBlocked(1, 0, 0);
        rig->broadcast(REFRESH_STATUS);
        QVERIFY(!strip.isEnabled());
        localModel()->setEditBlocked(0, 0, 0);
        rig->broadcast(REFRESH_STATUS);
        QVERIFY(strip.isEnabled());
    }

    void dialogOffersEachOutputOnOneSideOnly()
    {
        CDialogChCopy dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Channel Copy"));
        auto src = [&](int n) { return child<QRadioButton>(&dialog, QStringLiteral("rBtnSrcOut%1").arg(n)); };
        auto tag = [&](int n) { return child<QRadioButton>(&dialog, QStringLiteral("rBtnTagOut%1").arg(n)); };
        QCOMPARE(dialog.sourceChannel(), -1);

        src(3)->click();
        QCOMPARE(dialog.sourceChannel(), 2);
        QVERIFY(tag(3)->isHidden());
        tag(5)->click();
        QCOMPARE(dialog.targetChannel(), 4);
        QVERIFY(src(5)->isHidden());
        QVERIFY(tag(3)->isHidden());
        src(2)->click(); // another source gives output 3 back to the targets
        QVERIFY(!tag(3)->isHidden());
        QVERIFY(tag(2)->isHidden());
    }

    void okCopiesOnlyWithBothChosen()
    {
        CDialogChCopy dialog;
        dialog.show();
        auto* ok = child<QPushButton>(&dialog, QStringLiteral("btnOk"));
        ok->click(); // nothing chosen
        QVERIFY(dialog.isVisible());
        child<QRadioButton>(&dialog, QStringLiteral("rBtnSrcOut2"))->click();
        ok->click(); // only a source
        QVERIFY(dialog.isVisible());
        child<QRadioButton>(&dialog, QStringLiteral("rBtnTagOut4"))->click();
        ok->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Copying is left empty in the model: nothing reaches the unit.
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void cancelRejects()
    {
        CDialogChCopy dialog;
        dialog.show();
        child<QPushButton>(&dialog, QStringLiteral("btnCancel"))->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestInGainChCopy)
#include "test_ingainchcopy.moc"
