/*
 * Checks the embedded skin resources after registering them. Each image in the skin manifest must
 * load at its listed size, and each ":/" path named by the style sheet, the forms or the program's
 * sources must exist. The style sheet must decode and apply without warnings, chosen buttons and
 * images must look as intended, and the dialog forms must load with the expected widgets, geometry
 * and texts. initTestCase reads the manifest once into m_manifest, which the image and path tests
 * consult. Style warnings are caught by a message handler installed only while the sheet is
 * applied.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStringDecoder>
#include <QUiLoader>

#include "shell/resources.h"

namespace {

// One manifest entry: the resource path it lists and the pixel size the embedded image must have.
struct SkinImage {
    QString path;
    QSize size;
};

// Reads the tab-separated manifest named at build time; the first three fields give path, width
// and height. A file that cannot be opened yields an empty map, which initTestCase rejects by
// demanding more than 200 entries. A path listed twice keeps its last line, since QMap::insert
// replaces.
QMap<QString, SkinImage> readManifest()
{
    QMap<QString, SkinImage> images;
    QFile file(QStringLiteral(KDSP_SKIN_MANIFEST));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return images;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // Lines with any other field count are skipped without notice; a non-numeric width or
        // height becomes 0 through toInt.
        if (f.size() == 7)
            images.insert(f[0], {f[0], QSize(f[1].toInt(), f[2].toInt())});
    }
    return images;
}

// Returns a null string when the resource cannot be opened, so scanning it simply finds no paths.
QString readResourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Filled only while collectStyleWarnings is installed, and cleared before that.
QStringList g_styleWarnings;
QtMessageHandler g_previousHandler = nullptr;

// Keeps messages that mention a parse failure or a style sheet and passes every message on to the
// earlier handler, which must already be stored in g_previousHandler when this one is installed.
void collectStyleWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("Could not parse")) || message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
        g_styleWarnings.append(message);
    g_previousHandler(type, context, message);
}

// Builds a widget tree from a .ui resource without a parent, so the caller owns it; returns
// nullptr when the file cannot be opened.
QWidget* loadForm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QUiLoader loader;
    return loader.load(&file);
}

} // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initResources();
        initResources(); // registering twice is harmless
        // initTestCase runs before the _data functions, so m_manifest is filled by the time
        // imagesMatchManifest_data lists it.
        m_manifest = readManifest();
        QVERIFY2(m_manifest.size() > 200, KDSP_SKIN_MANIFEST);
    }

    // Every image of the manifest is embedded under its path, at its size.
    void imagesMatchManifest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // One row per entry, named after its path, in QMap's sorted path order.
        for (const SkinImage& image : std::as_const(m_manifest))
            QTest::newRow(qPrintable(image.path)) << image.path << image.size;
    }
    void imagesMatchManifest()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // QImage reads the ":/" path from the registered resources; a null image means the path is
        // not embedded or does not decode.
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
    }

    // Every ":/" path the style sheet, a form or the program's sources name resolves to an
    // embedded file; images also to a manifest entry of the right size.
    void namedPathsResolve_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("namedIn");
        // The look-behind skips a colon after a letter or digit, so a drive-style path such as
        // c:/aaff.txt is not taken for a resource path. Only the five listed extensions are
        // collected.
        static const QRegularExpression pathPattern(
            QStringLiteral("(?<![A-Za-z0-9]):/[A-Za-z0-9_./-]+\\.(?:png|PNG|ico|ui|txt)"));
        // Maps each path to one place that names it; a path named in several places keeps the last
        // one scanned.
        QMap<QString, QString> named;
        auto scan = [&](const QString& text, const QString& where) {
            for (const auto& match : pathPattern.globalMatch(text))
                named.insert(match.captured(0), where);
        };
        // These six paths are rows themselves, recorded as named by the resource tree, and their
        // texts are scanned for further paths. A later scan that names one again replaces that
        // place.
        for (const char* text : {":/stylesheet/styleSheet.txt", ":/forms/DialogLock.ui", ":/forms/DialogProg.ui",
                                 ":/forms/DialogChCopy.ui", ":/forms/DialogInput.ui", ":/forms/DialogMessage.ui"}) {
            const QString path = QString::fromLatin1(text);
            named.insert(path, QStringLiteral("the tree"));
            scan(readResourceText(path), path);
        }
        // The sources are found relative to the manifest's directory: one level up, then into src.
        const QDir root = QFileInfo(QStringLiteral(KDSP_SKIN_MANIFEST)).dir().filePath(QStringLiteral("../src"));
        QDirIterator it(root.absolutePath(), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile source(it.next());
            // Files that cannot be opened are skipped.
            if (source.open(QIODevice::ReadOnly))
                scan(QString::fromUtf8(source.readAll()), root.relativeFilePath(source.fileName()));
        }
        // Guards against a scan that found almost nothing, such as one run over a wrong source
        // root.
        QVERIFY(named.size() > 100);
        for (auto i = named.cbegin(); i != named.cend(); ++i)
            QTest::newRow(qPrintable(i.key())) << i.key() << i.value();
    }
    void namedPathsResolve()
    {
        QFETCH(QString, path);
        QFETCH(QString, namedIn);
        QVERIFY2(QFile::exists(path), qPrintable(namedIn));
        // Forms and text files only have to exist; every other collected path is a png, PNG or ico
        // image and must also match its manifest entry's size.
        if (path.endsWith(QLatin1String(".ui")) || path.endsWith(QLatin1String(".txt")))
            return;
        QVERIFY2(m_manifest.contains(path), qPrintable(namedIn));
        QCOMPARE(QImage(path).size(), m_manifest.value(path).size);
    }

    void styleSheetParsesWithoutWarnings()
    {
        QFile file(QStringLiteral(":/stylesheet/styleSheet.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A QStringDecoder is used rather than QString::fromUtf8 so that invalid UTF-8 shows up
        // through hasError instead of passing silently.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        QVERIFY(!utf8.hasError());

        QMainWindow window;
        auto* central = new QWidget(&window);
        central->setObjectName(QStringLiteral("centralwidget"));
        window.setCentralWidget(central);
        // A few widgets of every styled class, so every kind of rule gets applied.
        auto* ok = new QPushButton(QStringLiteral("OK"), central);
        // Object names and a checked state let rules keyed on them apply as well.
        ok->setObjectName(QStringLiteral("btnOk"));
        auto* pitch = new QPushButton(central);
        pitch->setObjectName(QStringLiteral("btnp8"));
        pitch->setCheckable(true);
        pitch->setChecked(true);
        new QSlider(Qt::Vertical, central);
        new QSlider(Qt::Horizontal, central);
        auto* combo = new QComboBox(central);
        combo->setEditable(true);
        new QCheckBox(QStringLiteral("x"), central);
        new QRadioButton(QStringLiteral("y"), central);
        new QScrollBar(Qt::Vertical, central);

        g_styleWarnings.clear();
        // The handler is installed only around applying, polishing and painting, so only warnings
        // raised by this style sheet are collected.
        g_previousHandler = qInstallMessageHandler(collectStyleWarnings);
        window.setStyleSheet(text);
        window.resize(300, 200);
        window.show();
        const auto children = window.findChildren<QWidget*>();
        for (QWidget* w : children)
            w->ensurePolished();
        // Grabbing paints every widget, so rules used only while drawing are applied too.
        window.grab();
        // Restored before the check, since a failing QVERIFY returns from the function and would
        // leave this handler in place.
        qInstallMessageHandler(g_previousHandler);
        QVERIFY2(g_styleWarnings.isEmpty(), qPrintable(g_styleWarnings.join(QLatin1Char('\n'))));
    }

    // The curve keys carry the colours their names give once the style sheet binds them.
    void curveKeysShowTheirColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << "btnCh1" << QColor(255, 0, 0);
        QTest::newRow("green") << "btnCh2" << QColor(0, 255, 0);
        QTest::newRow("blue") << "btnCh3" << QColor(0, 64, 255);
        QTest::newRow("yellow") << "btnCh4" << QColor(255, 255, 0);
        QTest::newRow("cyan") << "btnCh5" << QColor(0, 255, 255);
        QTest::newRow("magenta") << "btnCh6" << QColor(255, 0, 255);
    }
    void curveKeysShowTheirColours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QWidget host;
        host.setStyleSheet(readResourceText(QStringLiteral(":/stylesheet/styleSheet.txt")));
        auto* key = new QPushButton(&host);
        key->setObjectName(name);
        key->setCheckable(true);
        key->setGeometry(0, 0, 28, 14);
        // Samples the centre of the 28 by 14 key; grab renders it although the key is never shown.
        auto centre = [&] { return key->grab().toImage().pixelColor(14, 7); };
        const QColor off = centre();
        QVERIFY2(off.lightness() < 90, qPrintable(off.name())); // unchecked: dark, no colour
        key->setChecked(true);
        const QColor on = centre();
        // Summed per-channel distance to the expected colour. An on colour of (200, 30, 30)
        // against red gives 55 + 30 + 30 = 115, under the limit of 150.
        const int distance = qAbs(on.red() - colour.red()) + qAbs(on.green() - colour.green())
                             + qAbs(on.blue() - colour.blue());
        QVERIFY2(distance < 150, qPrintable(on.name()));
    }

    // The state images of a family must tell the states apart at a glance.
    void statesDiffer_data()
    {
        QTest::addColumn<QStringList>("paths");
        // Path prefixes shared by the families below.
        const QString z = QStringLiteral(":/z9/Z9/"), but = QStringLiteral(":/buttons/images/but/"),
                      b = QStringLiteral(":/buttons/images/"), pitch = QStringLiteral(":/buttons/images/pitch/");
        for (const char* family : {"btn_setup", "btn_prog", "btn_system", "btn_about", "btn_help", "btn_online", "btn_offline",
                                   "ch_mike", "ch_music", "ch_sub", "ch_center", "ch_eff"}) {
            const QString f = z + QLatin1String(family);
            // Each of these families has three state images, suffixed _1 to _3.
            QTest::newRow(family) << QStringList{f + "_1.png", f + "_2.png", f + "_3.png"};
        }
        QTest::newRow("mutekey") << QStringList{but + "mutekey01.png", but + "mutekey02.png"};
        QTest::newRow("mainkey") << QStringList{but + "mainkey01.png", but + "mainkey02.png"};
        QTest::newRow("bypasskey") << QStringList{z + "bypasskey01.png", z + "bypasskey02.png"};
        QTest::newRow("butright") << QStringList{but + "butrighta.png", but + "butrightb.png"};
        QTest::newRow("konline") << QStringList{z + "konline1.png", z + "konline2.png"};
        QTest::newRow("led") << QStringList{z + "led01.png", z + "led02.png"};
        QTest::newRow("close") << QStringList{but + "closeon.png", but + "closehover.png"};
        QTest::newRow("ops") << QStringList{b + "btn_ops_off.png", b + "btn_ops_on.png"};
        QTest::newRow("outch") << QStringList{b + "btn_ch_off.png", b + "btn_ch1_on.png"};
        QTest::newRow("mute/invert") << QStringList{b + "btn_mute_invert_off.png", b + "btn_mute_on.png", b + "btn_invert_on.png"};
        QTest::newRow("inlink") << QStringList{b + "btn_outEQBypass_off.png", b + "btn_outEQBypass_on.png"};
        QTest::newRow("pitch b1") << QStringList{pitch + "b1-a.png", pitch + "b1.png"};
        QTest::newRow("pitch j") << QStringList{pitch + "j-1.png", pitch + "j.png"};
        QTest::newRow("pitch j7") << QStringList{pitch + "j7-a.png", pitch + "j7.png"};
        QTest::newRow("radio") << QStringList{z + "radiobutton2.png", z + "radiobutton1.png"};
        QTest::newRow("gain handle") << QStringList{z + "gain_handle.png", z + "gain_handle03.png"};
        QTest::newRow("hover point") << QStringList{":/graph/images/hoverPoint_inactive.png", ":/graph/images/hoverPoint_active.png"};
    }
    void statesDiffer()
    {
        QFETCH(QStringList, paths);
        QList<QImage> images;
        for (const QString& path : paths) {
            // Converted to one format so pixel() returns comparable ARGB values whatever each
            // file's own format.
            images.append(QImage(path).convertToFormat(QImage::Format_ARGB32));
            QVERIFY2(!images.last().isNull(), qPrintable(path));
        }
        // Every pair is compared, so three images give three comparisons.
        for (int i = 0; i < images.size(); ++i) {
            for (int j = i + 1; j < images.size(); ++j) {
                // Mean colour difference over the image, 0..765 per pixel.
                qint64 sum = 0;
                for (int y = 0; y < images[i].height(); ++y)
                    for (int x = 0; x < images[i].width(); ++x) {
                        const QRgb a = images[i].pixel(x, y), c = images[j].pixel(x, y);
                        sum += qAbs(qRed(a) - qRed(c)) + qAbs(qGreen(a) - qGreen(c)) + qAbs(qBlue(a) - qBlue(c));
                    }
                // Alpha is ignored. If one per cent of the pixels differ by the full 765 and the
                // rest match, the mean is 7.65 and the pair fails the threshold of 8.
                const double mean = double(sum) / (images[i].width() * images[i].height());
                QVERIFY2(mean > 8, qPrintable(QStringLiteral("%1 vs %2: %3").arg(paths[i], paths[j]).arg(mean)));
            }
        }
    }

    // The knob's value arc starts at the lower left, so the pointer rests there.
    void knobPointerRestsLowerLeft()
    {
        const QImage pointer(QStringLiteral(":/buttons/images/but/rot_slider.png"));
        QVERIFY(!pointer.isNull());
        // Offsets of 11 pixels along each diagonal from the centre; with y growing downward, (-11,
        // 11) is the lower left, the only point that must be opaque.
        const QPoint c(pointer.width() / 2, pointer.height() / 2);
        QVERIFY(qAlpha(pointer.pixel(c + QPoint(-11, 11))) > 200);
        for (const QPoint& away : {QPoint(11, -11), QPoint(-11, -11), QPoint(11, 11)})
            QCOMPARE(qAlpha(pointer.pixel(c + away)), 0);
    }

    // Each row names one widget of a dialog form and the values it must load with; a form's root
    // row carries its size and window title.
    void formsLoad_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("geometry"); // null: placed by a layout
        QTest::addColumn<QString>("text");   // null: not checked
        QTest::addColumn<int>("limit");      // line edits: maximum length; radios: checked; -1 none

        // The row tag is form and widget name; the resource path is built as :/forms/<form>.ui.
        auto row = [](const char* form, const char* name, const char* cls, QRect g, const char* text = nullptr,
                      int limit = -1) {
            QTest::addRow("%s %s", form, name) << QStringLiteral(":/forms/%1.ui").arg(QLatin1String(form))
                                               << QString::fromLatin1(name) << QString::fromLatin1(cls) << g
                                               << (text ? QString::fromLatin1(text) : QString()) << limit;
        };
        row("DialogLock", "WidgetLock", "QWidget", QRect(0, 0, 400, 300), "Form");
        row("DialogLock", "btnOk", "QPushButton", QRect(125, 260, 52, 28), "Ok");
        row("DialogLock", "btnCancel", "QPushButton", QRect(215, 260, 52, 28), "Cancel");
        row("DialogLock", "gbxLockType", "QGroupBox", QRect(70, 20, 261, 141), "Lock Type");
        row("DialogLock", "rBtnChangesOnly", "QRadioButton", QRect(), "Changes Only", 1);
        row("DialogLock", "rBtnChangesAndView", "QRadioButton", QRect(), "Changes And View", 0);
        row("DialogLock", "rBtnChangesAndMutes", "QRadioButton", QRect(), "Changes And Mutes", 0);
        row("DialogLock", "rBtnEverthing", "QRadioButton", QRect(), "Everthing", 0);
        row("DialogLock", "lblPasswd1", "QLabel", QRect(87, 175, 100, 30), "Enter Password:");
        row("DialogLock", "lblPasswd2", "QLabel", QRect(87, 205, 100, 30), "Enter Again:");
        row("DialogLock", "edtPasswd1", "QLineEdit", QRect(193, 179, 120, 21), nullptr, 4);
        row("DialogLock", "edtPasswd2", "QLineEdit", QRect(193, 209, 120, 21), nullptr, 4);

        row("DialogProg", "WidgetLock", "QWidget", QRect(0, 0, 400, 320), "Form");
        row("DialogProg", "btnClose", "QPushButton", QRect(310, 286, 52, 28), "Close");
        row("DialogProg", "tabProg", "QTabWidget", QRect(5, 0, 391, 280));
        row("DialogProg", "progTable", "QTableWidget", QRect(10, 10, 251, 236));
        // Name, text and y position of each program button, with y kept as a string and parsed
        // when the row is added. All buttons share x 280 and a 100 by 23 size.
        const char* progButtons[][3] = {{"btnRefresh", "Refresh", "6"},     {"btnSave", "SaveProg", "59"},
                                        {"btnLoad", "LoadProg", "81"},      {"btnDelete", "DelProg", "103"},
                                        {"btnRename", "RenameProg", "125"}, {"btnWrite", "WriteProg", "152"},
                                        {"btnRead", "ReadProg", "174"},     {"btnWriteAll", "WriteAllProgs", "201"},
                                        {"btnReadAll", "ReadAllProgs", "223"}};
        for (const auto& b : progButtons)
            row("DialogProg", b[0], "QPushButton", QRect(280, QByteArray(b[2]).toInt(), 100, 23), b[1]);
        row("DialogProg", "groupBox", "QGroupBox", QRect(10, 20, 191, 181), "Preset");
        row("DialogProg", "rBtnPreset1", "QRadioButton", QRect(), "2*2 way crossover plus", 1);
        row("DialogProg", "rBtnPreset2", "QRadioButton", QRect(), "2*3 way crossover", 0);
        row("DialogProg", "rBtnPreset3", "QRadioButton", QRect(), "4 way crossover plus2", 0);
        row("DialogProg", "rBtnPreset4", "QRadioButton", QRect(), "5 way crossover plus1", 0);
        row("DialogProg", "rBtnPreset5", "QRadioButton", QRect(), "6 way crossover", 0);
        row("DialogProg", "gbxOutSource", "QGroupBox", QRect(220, 20, 161, 91), "OutPut 5&&6");
        row("DialogProg", "rBtnSourceB", "QRadioButton", QRect(), "Input B", 1);
        row("DialogProg", "rBtnSourceAB", "QRadioButton", QRect(), "Mono sum", 0);
        row("DialogProg", "ckLink", "QCheckBox", QRect(230, 120, 151, 17), "Stereo Links");
        row("DialogProg", "btnRecallPreset", "QPushButton", QRect(250, 170, 100, 23), "Recall");

        row("DialogChCopy", "DialogChCopy", "QWidget", QRect(0, 0, 400, 300), "Form");
        row("DialogChCopy", "btnOk", "QPushButton", QRect(125, 260, 52, 28), "Ok");
        row("DialogChCopy", "btnCancel", "QPushButton", QRect(215, 260, 52, 28), "Cancel");
        row("DialogChCopy", "gbxSourceChannel", "QGroupBox", QRect(60, 20, 130, 200), "Source Channel");
        row("DialogChCopy", "gbxTargetChannel", "QGroupBox", QRect(200, 20, 130, 200), "Target Channel");
        for (int i = 1; i <= 6; ++i) {
            const QByteArray text = "Output " + QByteArray::number(i);
            // Source and target buttons have the same local geometry because each sits in its own
            // group box; for i = 3 both lie at y 84.
            row("DialogChCopy", QByteArray("rBtnSrcOut" + QByteArray::number(i)).constData(), "QRadioButton",
                QRect(10, 28 * i, 110, 17), text.constData());
            row("DialogChCopy", QByteArray("rBtnTagOut" + QByteArray::number(i)).constData(), "QRadioButton",
                QRect(10, 28 * i, 110, 17), text.constData());
        }

        row("DialogInput", "Form", "QWidget", QRect(0, 0, 236, 99), "Form");
        row("DialogInput", "label", "QLabel", QRect(20, 8, 91, 16), "Program name");
        row("DialogInput", "edtProgName", "QLineEdit", QRect(20, 30, 201, 20), nullptr, 16);
        row("DialogInput", "btnOk", "QPushButton", QRect(60, 59, 52, 28), "OK");
        row("DialogInput", "btnCancel", "QPushButton", QRect(120, 59, 52, 28), "Cancel");

        row("DialogMessage", "Form", "QWidget", QRect(0, 0, 400, 200), "Form");
        row("DialogMessage", "lblText", "QLabel", QRect(140, 30, 191, 111), "");
        row("DialogMessage", "btnClose", "QPushButton", QRect(300, 160, 52, 28), "Close");
        row("DialogMessage", "btnOk", "QPushButton", QRect(240, 160, 52, 28), "OK");
    }
    void formsLoad()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, limit);

        // Each row loads its form afresh and owns it until the row ends.
        QScopedPointer<QWidget> root(loadForm(form));
        QVERIFY(root);
        // The root is matched by its own object name, since findChild searches only its
        // descendants.
        QWidget* w = root->objectName() == name ? root.data() : root->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
        if (w == root.data()) {
            QCOMPARE(w->size(), geometry.size());
            QCOMPARE(w->windowTitle(), text);
            // All forms except DialogInput and DialogMessage must have minimum and maximum sizes
            // equal to their size. For those two forms, neither may equal it.
            const bool fixed = form != QLatin1String(":/forms/DialogInput.ui")
                               && form != QLatin1String(":/forms/DialogMessage.ui");
            QCOMPARE(w->minimumSize() == geometry.size(), fixed);
            QCOMPARE(w->maximumSize() == geometry.size(), fixed);
            return;
        }
        // A null rect marks a widget placed by a layout, whose geometry is not compared.
        if (!geometry.isNull())
            QCOMPARE(w->geometry(), geometry);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QCOMPARE(b->text(), text);
            // For radio buttons the limit column gives the checked state: 1 checked, 0 unchecked.
            // The -1 of push buttons and the check box skips this check.
            if (limit >= 0)
                QCOMPARE(b->isChecked(), limit == 1);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            QCOMPARE(box->title(), text);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            QCOMPARE(label->text(), text);
            if (name == QLatin1String("lblText"))
                QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            if (name.startsWith(QLatin1String("lblPasswd")))
                QCOMPARE(label->minimumWidth(), 100);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Every line edit row passes its maximum length, so the default -1 never reaches this
            // comparison.
            QCOMPARE(edit->maxLength(), limit);
        }
    }

    // Two loads of one form give separate widget trees: the same-named line edits are different
    // objects, and text set in one does not appear in the other.
    void formLoadedTwiceIsIndependent()
    {
        QScopedPointer<QWidget> first(loadForm(QStringLiteral(":/forms/DialogInput.ui")));
        QScopedPointer<QWidget> second(loadForm(QStringLiteral(":/forms/DialogInput.ui")));
        QVERIFY(first && second);
        auto* a = first->findChild<QLineEdit*>(QStringLiteral("edtProgName"));
        auto* b = second->findChild<QLineEdit*>(QStringLiteral("edtProgName"));
        QVERIFY(a && b && a != b);
        a->setText(QStringLiteral("Prog"));
        QCOMPARE(b->text(), QString());
    }

private:
    // Path-keyed manifest entries, filled in initTestCase and read by the image and path tests.
    QMap<QString, SkinImage> m_manifest;
};

QTEST_MAIN(TestResources)
#include "test_resources.moc"
