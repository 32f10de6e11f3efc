/*
 * Opens each dialog that loads its form at run time and measures it once exposed. The first
 * visible child widget is taken as the form: it and the dialog must reach the drawn size, and each
 * shown control must lie inside the dialog. A second case drives the program name dialog from a
 * zero-delay timer inside exec, replacing the name by typing and accepting it with OK.
 */
#include <QtTest>

#include <functional>
#include <memory>

#include "pagerig.h"
#include "pages/output/dialogchcopy.h"
#include "pages/system/dialoglock.h"
#include "programs/dialoginput.h"
#include "programs/dialogprog.h"
#include "shell/startup.h"

using DialogMaker = std::function<QDialog*()>;
// Lets a std::function serve as a QTest data column.
Q_DECLARE_METATYPE(DialogMaker)

// The dialogs built from forms loaded at run time: each opens at least as
// large as its form was drawn, with every control of the form on show.
class TestRuntimeForms : public QObject
{
    Q_OBJECT

private:
    // A fresh rig per row, built in init and dropped in cleanup, so no state carries between
    // dialogs.
    std::unique_ptr<PageRig> rig;

private slots:
    void initTestCase() { kdsp::prepareStartup(); }
    void init() { rig = std::make_unique<PageRig>(); }
    void cleanup() { rig.reset(); }

    void dialogsTakeTheirFormsSize_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QSize>("formSize");
        // Each maker returns a new dialog with no parent; the test owns it through unique_ptr.
        QTest::newRow("program name") << DialogMaker([] { return new CDialogInput; }) << QSize(236, 99);
        QTest::newRow("program manager") << DialogMaker([] { return new CDialogProg; }) << QSize(400, 320);
        QTest::newRow("lock") << DialogMaker([] { return new CDialogLock; }) << QSize(400, 300);
        QTest::newRow("channel copy") << DialogMaker([] { return new CDialogChCopy; }) << QSize(400, 300);
    }

    void dialogsTakeTheirFormsSize()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QSize, formSize);
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        // Exposure is awaited so layout has given the form and dialog their final sizes before
        // they are measured.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        QWidget* form = nullptr;
        // Only the first visible QWidget child in child order is taken; later ones are ignored.
        for (QObject* o : dialog->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !form)
                form = w;
        QVERIFY(form);
        QVERIFY2(form->width() >= formSize.width() && form->height() >= formSize.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(form->width()).arg(form->height())));
        QVERIFY(dialog->width() >= formSize.width() && dialog->height() >= formSize.height());

        // Every control of the form lies wholly inside the dialog.
        const QRect inside = dialog->rect();
        for (QObject* o : form->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Hidden controls are skipped; only shown ones must fit.
            if (!w || w->isHidden())
                continue;
            // The control's corner is mapped into dialog coordinates, so controls nested deeper in
            // the form are placed correctly.
            const QRect placed(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
            QVERIFY2(inside.contains(placed), qPrintable(w->objectName()));
        }
    }

    // The name dialog is used with the mouse and keyboard as it opens.
    void nameDialogIsUsable()
    {
        CDialogInput input;
        input.setProgramName(QStringLiteral("OLD"));
        auto* edit = requireChild<QLineEdit>(&input, "edtProgName");
        auto* ok = requireChild<QPushButton>(&input, "btnOk");
        QString seen;
        bool okShown = false;
        // The timer fires after exec has started the dialog's loop, so the clicks and keys reach
        // an open modal dialog; the OK click ends exec with Accepted.
        QTimer::singleShot(0, &input, [&] {
            // OK must be visible and not wholly clipped or covered.
            okShown = ok->isVisible() && !ok->visibleRegion().isEmpty();
            QTest::mouseClick(edit, Qt::LeftButton);
            // Selecting all makes the typed text replace "OLD" instead of being appended to it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Stage 2"));
            seen = edit->visibleRegion().isEmpty() ? QString() : edit->text();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QCOMPARE(input.exec(), int(QDialog::Accepted));
        QVERIFY(okShown);
        QCOMPARE(seen, QStringLiteral("Stage 2"));
        QCOMPARE(input.programName(), QStringLiteral("Stage 2"));
    }
};

QTEST_MAIN(TestRuntimeForms)
#include "test_runtimeforms.moc"
