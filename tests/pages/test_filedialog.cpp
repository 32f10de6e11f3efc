/*
 * Checks the suffix rule of getSaveFileName() and getOpenFileName(), with the dialog replaced by a
 * ScopedFileHandler that answers a typed name and a selected filter. A save name without a suffix
 * of its own takes the first pattern of the selected filter, or of the first filter when none is
 * selected. Names that already have a suffix, opens, cancels and a bare * pattern are left as they
 * are. Qt's own widget dialog, set up by prepareFileDialog(), is then driven by keys to show that
 * its default suffix follows the filter picked in the combo box.
 */
#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "pages/filedialog.h"

namespace {

// Two filters with .sgf first, so an empty selection means .sgf.
const QString kPrograms = QStringLiteral("single program File (*.sgf);;All program Files (*.agf)");

} // namespace

// A name typed without a suffix is saved with the one of the chosen kind of file.
class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void saveNamesGetTheFiltersSuffix_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected"); // empty: the dialog's first filter
        QTest::addColumn<QString>("expected");

        const int save = FileRequest::Save;
        QTest::newRow("first filter") << save << kPrograms << "/d/prog" << QString() << "/d/prog.sgf";
        QTest::newRow("second filter") << save << kPrograms << "/d/prog" << "All program Files (*.agf)"
                                       << "/d/prog.agf";
        QTest::newRow("own suffix kept") << save << kPrograms << "/d/prog.sgf" << "All program Files (*.agf)"
                                         << "/d/prog.sgf";
        QTest::newRow("other suffix kept") << save << kPrograms << "/d/prog.bak" << QString() << "/d/prog.bak";
        // Only the file name's own suffix counts: the .sgf in the folder name does not stop .sgf
        // from being added.
        QTest::newRow("dot in a folder only") << save << kPrograms << "/d.sgf/prog" << QString() << "/d.sgf/prog.sgf";
        // The pattern is still found when no blank separates the filter's name from its
        // parenthesis.
        QTest::newRow("filter without blank")
            << save << QStringLiteral("单个预置文件(*.sgf);;全部预置文件 (*.agf)") << "/d/p" << QString() << "/d/p.sgf";
        QTest::newRow("text listing as xls") << save << "Effect txt File (*.txt);;Effect Excel File(*.xls)" << "/d/l"
                                             << "Effect Excel File(*.xls)" << "/d/l.xls";
        // Of several patterns, the first gives the suffix.
        QTest::newRow("first of several patterns") << save << "Pictures (*.png *.bmp)" << "/d/p" << QString()
                                                   << "/d/p.png";
        // A bare * gives no suffix, so the name stays as typed.
        QTest::newRow("any file") << save << "All files (*)" << "/d/prog" << QString() << "/d/prog";
        // An empty answer is a cancel, and it comes back empty with no suffix attached.
        QTest::newRow("cancelled") << save << kPrograms << QString() << QString() << QString();
        // Opening never adds a suffix, even to a bare name.
        QTest::newRow("opening") << int(FileRequest::Open) << kPrograms << "/d/prog" << QString() << "/d/prog";
    }
    void saveNamesGetTheFiltersSuffix()
    {
        QFETCH(int, mode);
        QFETCH(QString, filters);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        // While the handler lives, every file request is answered with typed as the name and
        // selected as the filter.
        ScopedFileHandler handler([&](const FileRequest&) { return FileAnswer(typed, selected); });
        const QString chosen = mode == FileRequest::Save ? getSaveFileName(nullptr, QString(), QString(), filters)
                                                         : getOpenFileName(nullptr, QString(), QString(), filters);
        QCOMPARE(chosen, expected);
    }

    // Qt's own dialog, as askFileName() sets it up: the default suffix follows
    // the filter the operator picks.
    void realDialogFollowsTheFilter_data()
    {
        QTest::addColumn<int>("filterSteps"); // presses of the down key on the filter box
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first filter") << 0 << "prog" << "prog.sgf";
        QTest::newRow("second filter") << 1 << "prog" << "prog.agf";
        QTest::newRow("typed suffix") << 1 << "prog.sgf" << "prog.sgf";
    }
    void realDialogFollowsTheFilter()
    {
        QFETCH(int, filterSteps);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QFileDialog dialog(nullptr, QString(), dir.path(), kPrograms);
        // The widget dialog is forced so its fileTypeCombo and fileNameEdit children exist to be
        // found and typed into.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        prepareFileDialog(dialog, FileRequest::Save);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(types && name);
        // Each Down press on the combo selects the next filter, so one press picks the .agf
        // filter.
        for (int i = 0; i < filterSteps; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The accepted file is the typed name in the dialog's folder, with a suffix added only
        // when none was typed.
        QCOMPARE(dialog.selectedFiles(), QStringList{QDir(dir.path()).filePath(expected)});
    }
};

QTEST_MAIN(TestFileDialog)
#include "test_filedialog.moc"
