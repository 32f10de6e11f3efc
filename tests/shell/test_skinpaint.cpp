#include <QtTest>

#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <memory>

#include "device/topdevice.h"
#include "ptypair.h"
#include "shell/configfile.h"
#include "shell/dialogabout.h"
#include "shell/formchtool.h"
#include "shell/startup.h"

namespace {

// Share of the reference's opaque pixels that the shot shows unchanged at `at`.
double matchingShare(const QImage& shot, const QPoint& at, const QImage& reference)
{
    const QImage s = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const QRgb want = r.pixel(x, y);
            if (qAlpha(want) != 255)
                continue;
            ++opaque;
            const QPoint p = at + QPoint(x, y);
            if (s.rect().contains(p) && (s.pixel(p) & RGB_MASK) == (want & RGB_MASK))
                ++same;
        }
    }
    return opaque ? double(same) / opaque : 0.0;
}

QImage skinImage(const char* path)
{
    const QImage image{QString::fromLatin1(path)};
    if (image.isNull())
        qFatal("missing skin image %s", path);
    return image;
}

} // namespace

// What the operator sees of widgets skinned by the application style sheet:
// each widget is rendered under a window carrying the real sheet, as the main
// window carries it at start-up.
class TestSkinPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setKdspPorts({});
        kdsp::prepareStartup();
        QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        m_styleSheet = QString::fromUtf8(sheet.readAll());

        // The dialogs read the example configuration shipped beside the program.
        const QString example = QFINDTESTDATA("../../config.txt");
        QVERIFY(!example.isEmpty());
        const QString startDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFileInfo(example).absolutePath()));
        CConfigFile::instance();
        QDir::setCurrent(startDir);
    }

    void init()
    {
        m_window = std::make_unique<QMainWindow>();
        m_window->setCentralWidget(new QWidget);
        m_window->setStyleSheet(m_styleSheet);
    }

    void cleanup() { m_window.reset(); }

    void cleanupTestCase()
    {
        delete g_pTop;
        g_pTop = nullptr;
        delete g_pConfigFile;
        g_pConfigFile = nullptr;
    }

    // The dialog's own picture must not be handed down to its children: the OK
    // button keeps the key image the application sheet gives it.
    void aboutOkButtonShowsItsKey()
    {
        DialogAbout dialog(m_window->centralWidget());
        dialog.setLanguageTexts(1);
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btn_about_ok"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        const QImage shot = dialog.grab().toImage();
        const QPoint at = ok->mapTo(&dialog, QPoint(0, 0));
        QVERIFY2(matchingShare(shot, at, skinImage(":/buttons/images/but/mutekey01.png")) > 0.7,
                 "the OK button shows no key image");
    }

    // The bar's picture shows where no section button lies over it, once: the
    // bar is larger than the picture, and a repeat would hang its top edge
    // under the bar as a stray line.
    void channelSelectorShowsItsBackground()
    {
        auto* bar = new FormChTool(m_window->centralWidget());
        for (QPushButton* b : bar->findChildren<QPushButton*>())
            b->hide();
        const QImage shot = bar->grab().toImage();
        const QImage back = skinImage(":/z9/Z9/ch_back.png");
        QVERIFY(bar->height() > back.height());
        QCOMPARE(matchingShare(shot, QPoint(0, 0), back), 1.0);
        const QImage topEdge = back.copy(0, 0, back.width(), bar->height() - back.height());
        QCOMPARE(matchingShare(shot, QPoint(0, back.height()), topEdge), 0.0);
    }

    // The about text of the example configuration is shown whole.
    void exampleAboutTextFits()
    {
        DialogAbout dialog(m_window->centralWidget());
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("labeltext"));
        QVERIFY(label);
        QVERIFY(!label->text().trimmed().isEmpty());
        dialog.ensurePolished();
        const QSize needed = label->sizeHint();
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(QStringLiteral("needs %1 x %2").arg(needed.width()).arg(needed.height())));
    }

private:
    QString m_styleSheet;
    std::unique_ptr<QMainWindow> m_window;
};

QTEST_MAIN(TestSkinPaint)
#include "test_skinpaint.moc"
