/*
 * Tests the shell dialogs: the message box, the comm test dialog and the about box. initTestCase
 * writes a config.txt into a temporary directory and makes that directory current, since
 * CConfigFile reads config.txt from the current directory. It also points the port list at a
 * UnitEmulator before creating g_pTop. Modal dialogs are answered through whenModal hooks, which
 * close anything of an unexpected type, and cleanup logs off, closes the main port and resets the
 * searcher so each test starts offline. Layout tests compare fixed geometries, texts and fonts,
 * and the comm tests check which requests reached the emulated unit.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "shell/configfile.h"
#include "shell/dialogabout.h"
#include "shell/dialogcommtest.h"
#include "shell/dialogmessage.h"
#include "shell/formtoolbutton.h"
#include "pages/messagebox.h"
#include "shell/resources.h"
#include "mainlink.h"
#include "unitemulator.h"
#include "whenmodal.h"

#include <functional>

namespace {

// The two lines that follow the AboutText entry in the config.txt written by initTestCase.
const QString kAboutText = QStringLiteral("Line one\nLine two\n");

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void messageDialogForm();
    void messageDialogCloseRejects();
    void messageDialogDrawsPicture();

    void commDialogForm();
    void commOnlineBeforeSearch();
    void commSearchThenOnline();
    void commTestControlsSendNothing();

    void aboutDialogForm();
    void aboutText_data();
    void aboutText();
    void aboutTextIsShownWhole_data();
    void aboutTextIsShownWhole();
    void aboutLanguageTexts_data();
    void aboutLanguageTexts();
    void toolbarOpensAbout();

private:
    // findChild searches the whole subtree by object name and gives null when nothing matches.
    template <typename T>
    static T* child(QWidget* w, const char* name) { return w->findChild<T*>(QLatin1String(name)); }
    void closeMainPort();

    QTemporaryDir m_dir;
    QString m_startDir;
    // Emulated unit behind a serial port; it records every request it receives, so a test can
    // check what was sent.
    UnitEmulator m_unit;
};

void TestDialogs::initTestCase()
{
    // Resources are loaded first, because the dialogs load their pictures from resource paths.
    initResources();
    QVERIFY(m_dir.isValid());
    QFile config(m_dir.filePath(QStringLiteral("config.txt")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("Title 1 kdsp\nAboutText 2\nLine one\nLine two\n");
    config.close();
    m_startDir = QDir::currentPath();
    // From here on, CConfigFile instances read the file just written.
    QVERIFY(QDir::setCurrent(m_dir.path()));

    QVERIFY(m_unit.isValid());
    // Restricts the port list to the emulator's port before g_pTop and its searcher are created.
    setKdspPorts({m_unit.portPath()});
    m_unit.loadPlausibleUnit();
    g_pTop = new CTOPVORX();
}

void TestDialogs::cleanupTestCase()
{
    // g_pConfigFile is deleted as well, along with g_pTop.
    delete g_pTop;
    g_pTop = nullptr;
    delete g_pConfigFile;
    g_pConfigFile = nullptr;
    QDir::setCurrent(m_startDir);
}

void TestDialogs::cleanup()
{
    // Logs off the main link first, so the next test starts offline.
    QVERIFY(logOffMainLink());
    closeMainPort();
    g_pTop->searcher->cancelSearch();
    g_pTop->searcher->setCurrentPort(0);
    m_unit.clearReceived();
}

void TestDialogs::closeMainPort()
{
    // Holds the port lock for the close, so no other user of the port runs during it.
    auto lock = g_pTop->lockPort();
    g_pTop->serialPort->close();
}

void TestDialogs::messageDialogForm()
{
    QWidget parent;
    CDialogMessage dialog(&parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QVERIFY(dialog.isWindow());

    // Fixed to the form's size.
    QCOMPARE(dialog.size(), QSize(400, 200));
    QCOMPARE(dialog.minimumSize(), QSize(400, 200));
    QCOMPARE(dialog.maximumSize(), QSize(400, 200));

    QVERIFY(dialog.lblText);
    QCOMPARE(dialog.lblText, child<QLabel>(&dialog, "lblText"));
    QCOMPARE(dialog.lblText->geometry(), QRect(140, 30, 191, 111));
    QCOMPARE(dialog.lblText->alignment(), Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    // A long message is cut by the label's area, never wrapped.
    QVERIFY(!dialog.lblText->wordWrap());

    QVERIFY(dialog.btnOk && dialog.btnClose);
    QCOMPARE(dialog.btnClose->geometry(), QRect(300, 160, 52, 28));
    QCOMPARE(dialog.btnClose->text(), QStringLiteral("Close"));
    QCOMPARE(dialog.btnOk->geometry(), QRect(240, 160, 52, 28));
    QCOMPARE(dialog.btnOk->text(), QStringLiteral("OK"));

    dialog.setText(CDialogMessage::noDeviceText());
    dialog.show();
    QVERIFY(!dialog.btnOk->isVisible());
    QVERIFY(dialog.btnClose->isVisible());
    QCOMPARE(dialog.lblText->text(), QStringLiteral("NO device had been find.\nPlease Search device first."));
}

void TestDialogs::messageDialogCloseRejects()
{
    QString shown;
    // Runs when the dialog turns modal: it reads the text, then presses Close, which must give
    // Rejected.
    whenModal([&shown](QWidget* modal) {
        auto* dialog = qobject_cast<CDialogMessage*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        shown = dialog->lblText->text();
        QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
    });
    QCOMPARE(CDialogMessage::run(nullptr, QStringLiteral("hello")), int(QDialog::Rejected));
    QCOMPARE(shown, QStringLiteral("hello"));
}

void TestDialogs::messageDialogDrawsPicture()
{
    // Converted to ARGB32 so that pixel values compare directly with the grabbed shot.
    const QImage picture = QImage(QStringLiteral(":/forms/images/msgInfo.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(100, 100));
    CDialogMessage dialog;
    const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Only fully opaque pixels are compared, since partly clear ones blend with the dialog
            // background.
            if (qAlpha(p) != 255)
                continue;
            ++opaque;
            // The picture is drawn with its top-left corner at (10, 30) in the dialog.
            QCOMPARE(shot.pixel(10 + x, 30 + y), p);
        }
    }
    // Makes sure the comparison covered a real picture and not a mostly clear one.
    QVERIFY(opaque > 1000);
}

void TestDialogs::commDialogForm()
{
    QWidget parent;
    // Owned by parent and deleted with it.
    auto* dialog = new DialogComm(&parent);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Comm Test"));
    QCOMPARE(dialog->size(), QSize(400, 300));
    QVERIFY(!dialog->isModal());

    const struct {
        const char* name;
        QRect geometry;
        QString text;
    } buttons[] = {
        {"BtnSearch", QRect(80, 40, 75, 23), QStringLiteral("Search")},
        {"BtnOnline", QRect(80, 80, 75, 23), QStringLiteral("Online")},
        {"BtnOffine", QRect(80, 120, 75, 23), QStringLiteral("Offline")},
        {"BtnGain", QRect(80, 160, 75, 23), QStringLiteral("Gain")},
        {"BtnOk", QRect(240, 210, 75, 23), QStringLiteral("OK")},
    };
    for (const auto& b : buttons) {
        auto* btn = child<QPushButton>(dialog, b.name);
        QVERIFY2(btn, b.name);
        QCOMPARE(btn->geometry(), b.geometry);
        QCOMPARE(btn->text(), b.text);
    }
    auto* slider = child<QSlider>(dialog, "horizontalSlider");
    QVERIFY(slider);
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->geometry(), QRect(180, 90, 160, 16));
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 72);

    dialog->show();
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(child<QPushButton>(dialog, "BtnOk"), Qt::LeftButton);
    // OK hides the non-modal dialog.
    QVERIFY(!dialog->isVisible());
}

void TestDialogs::commOnlineBeforeSearch()
{
    DialogComm dialog;
    QWidget* boxParent = nullptr;
    QString text;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<CDialogMessage*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        boxParent = box->parentWidget();
        text = box->lblText->text();
        QTest::mouseClick(box->btnClose, Qt::LeftButton);
    });
    // Pressing Online before any search shows the no-device box as a child of the comm dialog.
    QTest::mouseClick(child<QPushButton>(&dialog, "BtnOnline"), Qt::LeftButton);

    QCOMPARE(boxParent, &dialog);
    QCOMPARE(text, QStringLiteral("NO device had been find.\nPlease Search device first."));
    // The port stays closed and no request reaches the unit.
    QVERIFY(!g_pTop->serialPort->isOpen());
    QVERIFY(m_unit.requests().isEmpty());
}

void TestDialogs::commSearchThenOnline()
{
    DialogComm dialog;
    g_pTop->replyArrived = 0;
    QTest::mouseClick(child<QPushButton>(&dialog, "BtnSearch"), Qt::LeftButton);
    // A value of 99 marks the end of the search; allow up to 5 seconds for the probes.
    QTRY_COMPARE_WITH_TIMEOUT(int(g_pTop->replyArrived), 99, 5000);
    QCOMPARE(g_pTop->searcher->currentPort(), 1);
    QVERIFY(!m_unit.requests().isEmpty());
    // The search sends probe requests and nothing else.
    for (const EmulatedRequest& r : m_unit.requests())
        QCOMPARE(r.cmd, quint8(CMD_PROBE));

    // The search ran on the searcher's own port; the main one is opened by Online.
    QVERIFY(!g_pTop->serialPort->isOpen());
    m_unit.clearReceived();
    QTest::mouseClick(child<QPushButton>(&dialog, "BtnOnline"), Qt::LeftButton);
    QVERIFY(g_pTop->serialPort->isOpen());
    QCOMPARE(g_pTop->serialPort->port(), 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Waits so that any log-on, had one been sent, would have reached the unit.
    QTest::qWait(200);
    QVERIFY(m_unit.requests().isEmpty()); // opening the port sends no log-on
}

void TestDialogs::commTestControlsSendNothing()
{
    // The test logs on first, so the check that it stays online means something.
    QVERIFY(logOnMainLink(1));
    m_unit.clearReceived();

    DialogComm dialog;
    dialog.show();
    auto* slider = child<QSlider>(&dialog, "horizontalSlider");
    slider->setValue(40);
    slider->setValue(72);
    QTest::mouseClick(child<QPushButton>(&dialog, "BtnGain"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&dialog, "BtnOffine"), Qt::LeftButton);
    // Gives any request the controls might trigger time to arrive.
    QTest::qWait(300);
    QVERIFY(m_unit.requests().isEmpty());
    // Offline here leaves the device online.
    QCOMPARE(g_pTop->device->isOnline(), 1);
}

void TestDialogs::aboutDialogForm()
{
    QWidget parent;
    DialogAbout dialog(&parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("关于"));
    QCOMPARE(dialog.size(), QSize(562, 271));
    QCOMPARE(dialog.minimumSize(), QSize(450, 209));
    QCOMPARE(dialog.maximumSize(), QSize(800, 600));

    // Every label is looked up under this background widget, which holds the background picture
    // and the 10-point font.
    auto* back = child<QWidget>(&dialog, "widget_2");
    QVERIFY(back);
    QCOMPARE(back->geometry(), QRect(0, 0, 610, 340));
    QCOMPARE(back->font().pointSize(), 10);
    QCOMPARE(back->styleSheet(),
             QStringLiteral("QWidget#widget_2 { background-image: url(:/z9/Z9/P900210C.png); }"));
    // The background picture is 900 by 210 while the dialog is 562 by 271.
    QCOMPARE(QImage(QStringLiteral(":/z9/Z9/P900210C.png")).size(), QSize(900, 210));

    const struct {
        const char* name;
        QRect geometry;
        QString text;
        bool enabled;
        int points;
    } labels[] = {
        {"label", QRect(308, 132, 141, 16), QString(), false, 10},
        {"label_7", QRect(306, 221, 141, 16), QStringLiteral("rev: 130116001"), true, 10},
        {"label_logo", QRect(306, 185, 141, 16), QString(), false, 10},
        {"label_2", QRect(306, 165, 141, 16), QString(), false, 10},
        {"label_6", QRect(10, 180, 54, 21), QStringLiteral("PRO"), true, 16},
        {"label_4", QRect(306, 204, 141, 16), QString(), false, 10},
        {"label_5", QRect(306, 151, 141, 16), QString(), false, 10},
    };
    for (const auto& l : labels) {
        auto* label = child<QLabel>(back, l.name);
        QVERIFY2(label, l.name);
        QCOMPARE(label->geometry(), l.geometry);
        QCOMPARE(label->text(), l.text);
        QCOMPARE(label->isEnabled(), l.enabled);
        QCOMPARE(label->font().pointSize(), l.points);
    }
    // The configured text in the place of its label, which wraps and scrolls it.
    auto* text = child<QLabel>(back, "labeltext");
    QVERIFY(text);
    QCOMPARE(text->text(), kAboutText);
    QCOMPARE(text->font().pointSize(), 11);
    auto* area = child<QScrollArea>(back, "labeltext_area");
    // The text label is the scroll area's widget, so scrolling moves it inside the 221 by 121
    // place.
    QVERIFY(area && area->widget() == text);
    QCOMPARE(area->geometry(), QRect(300, 100, 221, 121));
    QCOMPARE(child<QLabel>(back, "label_2")->textInteractionFlags(), Qt::TextSelectableByKeyboard);
    const QFont pro = child<QLabel>(back, "label_6")->font();
    QCOMPARE(pro.family(), QStringLiteral("Arial Black"));
    QVERIFY(pro.bold() && pro.underline());
    QCOMPARE(child<QLabel>(back, "label_6")->styleSheet(), QStringLiteral("color: rgb(255, 0, 255);"));

    auto* ok = child<QPushButton>(back, "btn_about_ok");
    auto* help = child<QPushButton>(back, "btn_help");
    QVERIFY(ok && help);
    QCOMPARE(ok->geometry(), QRect(318, 242, 44, 24));
    QCOMPARE(help->geometry(), QRect(388, 242, 44, 24));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(help->text(), QStringLiteral("Help"));

    dialog.show();
    // Help is hidden once the dialog is shown, and only OK is visible.
    QVERIFY(help->isHidden());
    QVERIFY(ok->isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void TestDialogs::aboutText_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("text");
    QTest::newRow("config.txt") << true << kAboutText;
    QTest::newRow("no config.txt") << false << QString();
}

void TestDialogs::aboutText()
{
    QFETCH(bool, withFile);
    QFETCH(QString, text);

    // Kept so the shared config can be restored once the dialog is built.
    CConfigFile* shared = CConfigFile::instance();
    QTemporaryDir empty;
    std::unique_ptr<CConfigFile> missing;
    if (!withFile) {
        // Answers Ok to every message box, so the missing-file case does not block the test.
        ScopedMessageHandler quiet([](const MessageRequest&) { return QMessageBox::Ok; });
        // Built in an empty directory, so this config finds no config.txt.
        QVERIFY(QDir::setCurrent(empty.path()));
        missing = std::make_unique<CConfigFile>();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // Only the construction needs the swap, since the dialog reads its text while it is built.
        g_pConfigFile = missing.get();
    }
    DialogAbout dialog;
    g_pConfigFile = shared;
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("labeltext"))->text(), text);
}

// However long the configured text (up to the 512 characters kept of it), all of it
// can be seen: it wraps at the width of its place, and what does not fit scrolls
// into view; the place ends above "rev:".
void TestDialogs::aboutTextIsShownWhole_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("scrollsDown");
    QTest::addColumn<bool>("scrollsRight");

    QByteArray eightLines("AboutText 8\n");
    for (int i = 1; i <= 8; ++i)
        eightLines += "Line " + QByteArray::number(i) + " of the text about this karaoke processor editor\n";
    QTest::newRow("eight long lines") << eightLines << true << false;
    // 101 repeats of a five-character word make 505 characters on one line, close to the 512 kept.
    QTest::newRow("the whole 512 characters")
        << "AboutText 2\n" + QByteArray("word ").repeated(101) + "\nend\n" << true << false;
    QTest::newRow("Chinese") << "AboutText 2\n" + QByteArray("卡拉OK音频处理器的电脑编辑软件，版本说明与联系方式。").repeated(4)
                                    + "\n第二行\n"
                             << true << false;
    // A single unbreakable word cannot wrap, so it scrolls right instead of down.
    QTest::newRow("a word wider than the place") << "AboutText 1 " + QByteArray(60, 'w') + "\n" << false << true;
    QTest::newRow("two short lines") << QByteArray("AboutText 2\nLine one\nLine two\n") << false << false;
}

void TestDialogs::aboutTextIsShownWhole()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, scrollsDown);
    QFETCH(bool, scrollsRight);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("config.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(entry) == entry.size());
    file.close();
    QVERIFY(QDir::setCurrent(dir.path()));
    // Built while the temporary directory is current, so it reads this row's entry.
    CConfigFile config;
    QVERIFY(QDir::setCurrent(m_dir.path()));
    CConfigFile* shared = CConfigFile::instance();
    g_pConfigFile = &config;
    DialogAbout dialog;
    g_pConfigFile = shared;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* back = child<QWidget>(&dialog, "widget_2");
    auto* text = child<QLabel>(back, "labeltext");
    auto* area = child<QScrollArea>(back, "labeltext_area");
    QVERIFY(text && area);
    QCOMPARE(text->text(), config.value(CConfigFile::kAboutText));
    QVERIFY(!text->text().isEmpty());
    QVERIFY(text->wordWrap());
    // The text place must not overlap the revision label and must stay inside the dialog.
    QVERIFY(!area->geometry().intersects(child<QLabel>(back, "label_7")->geometry()));
    QVERIFY(dialog.rect().contains(area->geometry()));

    // The label is as tall as its wrapped text, and the area scrolls over all of it.
    QTRY_VERIFY(text->height() >= text->heightForWidth(text->width()));
    const QSize viewport = area->viewport()->size();
    // The scroll range is the content size minus the viewport, or 0 when the text fits.
    QCOMPARE(area->verticalScrollBar()->maximum(), qMax(0, text->height() - viewport.height()));
    QCOMPARE(area->horizontalScrollBar()->maximum(), qMax(0, text->width() - viewport.width()));
    QCOMPARE(area->verticalScrollBar()->maximum() > 0, scrollsDown);
    QCOMPARE(area->horizontalScrollBar()->maximum() > 0, scrollsRight);
}

void TestDialogs::aboutLanguageTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("ok");
    QTest::newRow("english") << 0 << QStringLiteral("Help") << QStringLiteral("OK");
    QTest::newRow("chinese") << 1 << QStringLiteral("帮助") << QStringLiteral("确定");
    // Any non-zero language picks the same texts as 1.
    QTest::newRow("any non-zero") << 23 << QStringLiteral("帮助") << QStringLiteral("确定");
}

void TestDialogs::aboutLanguageTexts()
{
    QFETCH(int, language);
    QFETCH(QString, help);
    QFETCH(QString, ok);
    DialogAbout dialog;
    dialog.setLanguageTexts(language);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btn_help"))->text(), help);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btn_about_ok"))->text(), ok);
    // Help stays hidden whatever the language.
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("btn_help"))->isHidden());
}

void TestDialogs::toolbarOpensAbout()
{
    FormToolButton bar;
    // The language must be non-zero, so the OK text checked below is the non-English one.
    QVERIFY(g_pTop->device->getLanguage() != 0);

    bool wasAbout = false;
    QObject* dialogParent = nullptr;
    QString okText;
    QString aboutText;
    whenModal([&](QWidget* modal) {
        auto* about = qobject_cast<DialogAbout*>(modal);
        if (!about) {
            modal->close();
            return;
        }
        wasAbout = true;
        dialogParent = about->parent();
        okText = about->findChild<QPushButton*>(QStringLiteral("btn_about_ok"))->text();
        aboutText = about->findChild<QLabel*>(QStringLiteral("labeltext"))->text();
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("btn_about_ok")), Qt::LeftButton);
    });
    // The button named btnlanguage opens the about box modally, with the toolbar as its parent.
    QTest::mouseClick(bar.findChild<QPushButton*>(QStringLiteral("btnlanguage")), Qt::LeftButton);

    QVERIFY(wasAbout);
    QCOMPARE(dialogParent, &bar);
    QCOMPARE(okText, QStringLiteral("确定"));
    QCOMPARE(aboutText, kAboutText);
    // Once closed, no about dialog remains as a child of the toolbar.
    QVERIFY(bar.findChildren<DialogAbout*>().isEmpty());
    // Opening the about box sends nothing to the unit.
    QVERIFY(m_unit.requests().isEmpty());
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
