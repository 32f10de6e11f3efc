/*
 * Exercises CWidgetDevice, the page container, by building a fresh one for each case and driving
 * it through the shared model's refresh broadcasts, its tick, key presses and its section selector
 * bar. Each case shows a new container in init and destroys it in cleanup, so the visibility that
 * one case toggles never reaches the next. Recorder registers with the model only around an
 * action, capturing the refreshes that action raises. PageRig swaps in a recording engine to read
 * the frames the cinema button sends. Page visibility is read through shownOf against three fixed
 * name lists.
 */
#include <QtTest>

#include <QDialog>
#include <QPushButton>

#include <memory>
#include <vector>

#include "pagerig.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "shell/formchtool.h"
#include "device/idispwidget.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"

namespace {

// One refresh call's three arguments, compared field by field so a recorded sequence can be
// matched against an expected vector with ==.
struct Broadcast
{
    int cmd, arg1, arg2;
    bool operator==(const Broadcast& o) const
    {
        return cmd == o.cmd && arg1 == o.arg1 && arg2 == o.arg2;
    }
};

// Display widget that appends every refresh in arrival order and ignores ticks; each case removes
// it from the model before it goes out of scope.
struct Recorder : IDISPWIDGET
{
    std::vector<Broadcast> seen;
    void refresh(int cmd, int arg1, int arg2) override { seen.push_back({cmd, arg1, arg2}); }
    void timeOut() override {}
};

// The six parameter pages a section can show; every sectionLayout row expects at most one of them
// shown.
const QStringList kParamPages = {"formmainparams", "formmikeparams",     "formcenterparams",
                                 "formsubparams",  "formsurroundparams", "formmikeeffect"};
const QStringList kVolumePages = {"formmainvol", "formmikevol",     "formcentervol",
                                  "formsubvol",  "formsurroundvol", "formcinemavol"};
const QStringList kSetupPages = {"Formdevicesetup", "formprog", "formsystemsetup",
                                 "formsystemlocka"};

} // namespace

// The page container: section layouts, the setup page toggles, the link
// pictures, the input filter and the section selector bar it carries.
class TestWidgetDevice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CWidgetDevice> m_container;

    // Searches the whole child tree by object name; a missing page aborts the entire run with
    // qFatal, since every later check would dereference null.
    QWidget* page(const QString& name) const
    {
        auto* w = m_container->findChild<QWidget*>(name);
        if (!w)
            qFatal("no page %s", qPrintable(name));
        return w;
    }
    // Keeps list order, so the result compares directly with a QStringList literal; isHidden
    // reports only an explicit hide, not a hidden ancestor.
    QStringList shownOf(const QStringList& names) const
    {
        QStringList shown;
        for (const QString& n : names)
            if (!page(n)->isHidden())
                shown << n;
        return shown;
    }
    void broadcast(int cmd, int arg1) { g_pTop->device->broadcastRefresh(cmd, arg1, 0); }
    // Unlike page, returns null rather than aborting when the bar is absent.
    FormChTool* selector() const { return m_container->findChild<FormChTool*>("formchtool"); }

private slots:
    // Run once for the whole suite; every case reaches the model through g_pTop.
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        // Showing the container lets the mouse and key clicks of later cases reach its widgets.
        m_container = std::make_unique<CWidgetDevice>();
        m_container->show();
    }

    void cleanup() { m_container.reset(); }

    // Checks fixed geometry and parentage: every parameter, volume and setup page sits inside
    // widget_3, while the selector and curve sit beside it.
    void buildsEveryPageInItsPlace()
    {
        QCOMPARE(page("widget_3")->geometry(), QRect(0, 76, 930, 370));
        QCOMPARE(page("formchtool")->geometry(), QRect(920, 71, 94, 380));
        QCOMPARE(page("widget_curve")->parentWidget(), m_container.get());
        QCOMPARE(page("QFormDeviceSetup")->parentWidget(), page("widgetButtons"));
        for (const QString& n : kParamPages + kVolumePages + kSetupPages)
            QCOMPARE(page(n)->parentWidget(), page("widget_3"));
        QVERIFY(page("widget_logo")->isHidden());
        QCOMPARE(page("widget_backbmp1")->geometry(), QRect(9, 48, 577, 645));
        // Built for the music section.
        QCOMPARE(shownOf(kParamPages), QStringList{"formmainparams"});
        QCOMPARE(page("formmainparams")->geometry(), QRect(700, 0, 209, 370));
        QCOMPARE(page("formmainvol")->geometry(), QRect(588, 522, 415, 178));
    }

    // Each row sends its section codes in order; the expected list is the parameter layout after
    // the last one. For example, {4, 5} keeps formmikeeffect, {1, 5} leaves no parameter page, and
    // the unknown 9 after 3 leaves formcenterparams.
    void sectionLayout_data()
    {
        QTest::addColumn<QList<int>>("sections");
        QTest::addColumn<QStringList>("shownParams");
        QTest::newRow("microphone") << QList<int>{0} << QStringList{};
        QTest::newRow("music") << QList<int>{1} << QStringList{"formmainparams"};
        QTest::newRow("subwoofer") << QList<int>{2} << QStringList{"formsubparams"};
        QTest::newRow("centre") << QList<int>{3} << QStringList{"formcenterparams"};
        QTest::newRow("effect") << QList<int>{4} << QStringList{"formmikeeffect"};
        QTest::newRow("cinema keeps effect") << QList<int>{4, 5} << QStringList{"formmikeeffect"};
        QTest::newRow("cinema after music") << QList<int>{1, 5} << QStringList{};
        QTest::newRow("unknown keeps params") << QList<int>{3, 9} << QStringList{"formcenterparams"};
    }

    void sectionLayout()
    {
        QFETCH(QList<int>, sections);
        QFETCH(QStringList, shownParams);
        // Showing setup page 1 first also checks that every row's section change hides the setup
        // pages again.
        broadcast(REFRESH_SHOW_PAGE, 1);
        QVERIFY(!page("formprog")->isHidden());
        for (int s : sections)
            broadcast(REFRESH_SECTION, s);
        QCOMPARE(shownOf(kParamPages), shownParams);
        QCOMPARE(shownOf(kVolumePages), QStringList{});
        QCOMPARE(shownOf(kSetupPages), QStringList{});
    }

    // The code n shows the nth setup page alone, replacing any other. Sending the same code twice
    // hides it, as 2 then 2 does here. The code 7 shows nothing.
    void showPageTogglesOneSetupPage()
    {
        broadcast(REFRESH_SHOW_PAGE, 0);
        QCOMPARE(shownOf(kSetupPages), QStringList{"Formdevicesetup"});
        QCOMPARE(page("Formdevicesetup")->geometry(), QRect(4, 0, 930, 370));
        broadcast(REFRESH_SHOW_PAGE, 1);
        QCOMPARE(shownOf(kSetupPages), QStringList{"formprog"});
        broadcast(REFRESH_SHOW_PAGE, 2);
        QCOMPARE(shownOf(kSetupPages), QStringList{"formsystemsetup"});
        broadcast(REFRESH_SHOW_PAGE, 2);
        QCOMPARE(shownOf(kSetupPages), QStringList{});
        broadcast(REFRESH_SHOW_PAGE, 7);
        QCOMPARE(shownOf(kSetupPages), QStringList{});
    }

    // Setup page 0 is shown first so that the unchanged snapshot covers a shown setup page as well
    // as the parameter pages.
    void ignoresOtherCodes()
    {
        broadcast(REFRESH_SHOW_PAGE, 0);
        const QStringList before = shownOf(kParamPages + kSetupPages);
        for (int code : {int(REFRESH_ALL), int(REFRESH_CHANNEL), int(REFRESH_STATUS)})
            broadcast(code, 2);
        QCOMPARE(shownOf(kParamPages + kSetupPages), before);
    }

    // The link pictures have no style sheet until the first timeOut. The model is offline here,
    // since no rig has set it online.
    void firstTickShowsTheLinkState()
    {
        QVERIFY(page("widget_online")->styleSheet().isEmpty());
        m_container->timeOut();
        QCOMPARE(page("widget_online")->styleSheet(),
                 QStringLiteral("background:url(:/z9/Z9/konline1.png);"));
        QCOMPARE(page("widget_online_2")->styleSheet(),
                 QStringLiteral("background:url(:/z9/Z9/led01.png);"));
    }

    void inputFilterMakesPagesDeaf()
    {
        // btnmike is checked first so that btnmusic starts unchecked; its state after each click
        // then tells whether the click got through the filter.
        QPushButton* music = selector()->btnmusic;
        selector()->btnmike->setChecked(true);
        m_container->setInputEnabled(false);
        QTest::mouseClick(music, Qt::LeftButton);
        QVERIFY(!music->isChecked());
        m_container->setInputEnabled(true);
        QTest::mouseClick(music, Qt::LeftButton);
        QVERIFY(music->isChecked());
    }

    // V, X, I, P and 5 leave the progress at 4, and 8 resets it to 0. With the model offline, the
    // container ends with no QDialog among its children.
    void keySequenceOfflineOpensNothingAndStartsOver()
    {
        QCOMPARE(g_pTop->device->isOnline(), 0);
        for (Qt::Key k : {Qt::Key_V, Qt::Key_X, Qt::Key_I, Qt::Key_P, Qt::Key_5})
            QTest::keyClick(m_container.get(), k);
        QCOMPARE(m_container->keySequenceProgress(), 4);
        QTest::keyClick(m_container.get(), Qt::Key_8);
        QCOMPARE(m_container->keySequenceProgress(), 0);
        QVERIFY(m_container->findChildren<QDialog*>().isEmpty());
    }

    // The selector bar raises exactly what the other pages follow.
    void selectorButtonBroadcasts_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("hint");
        // The container is built for music, so this row checks that clicking the current section
        // still raises the full sequence.
        QTest::newRow("music again") << "btnmusic" << 1 << false;
        QTest::newRow("subwoofer") << "btnsub" << 2 << false;
        // Only the effect button, section 4, appends a REFRESH_SECTION_HINT with argument 4.
        QTest::newRow("effect adds hint") << "btnsurround" << 4 << true;
    }

    void selectorButtonBroadcasts()
    {
        QFETCH(QString, button);
        QFETCH(int, section);
        QFETCH(bool, hint);
        Recorder rec;
        // Registered only around the click, so rec sees that click's refreshes and nothing from
        // setup or other cases.
        g_pTop->device->addDispWidget(&rec);
        QTest::mouseClick(selector()->findChild<QPushButton*>(button), Qt::LeftButton);
        g_pTop->device->removeDispWidget(&rec);

        std::vector<Broadcast> expected = {{REFRESH_CHANNEL, section, 0},
                                           {REFRESH_BAND, 0, 0},
                                           {REFRESH_SECTION, section, 0}};
        if (hint)
            expected.push_back({REFRESH_SECTION_HINT, 4, 0});
        // Compares the whole ordered sequence: channel, band 0, then section. Any extra, missing
        // or reordered refresh fails.
        QVERIFY(rec.seen == expected);
        QCOMPARE(g_pTop->device->getCurrentChannel(), section);
    }

    // A section raised elsewhere moves the bar's check. Section 5 leaves the centre button checked
    // while btndvd stays hidden and btnmike shows no text.
    void selectorFollowsSectionsFromElsewhere()
    {
        broadcast(REFRESH_SECTION, 3);
        QVERIFY(selector()->btncenter->isChecked());
        broadcast(REFRESH_SECTION, 5);
        QVERIFY(selector()->btncenter->isChecked());
        QVERIFY(selector()->btndvd->isHidden());
        QVERIFY(selector()->btnmike->text().isEmpty());
    }

    void cinemaOffReselectsCheckedSection()
    {
        FormChTool* bar = selector();
        bar->btncenter->setChecked(true);
        bar->btndvd->setChecked(true);
        // Called directly after setChecked, in the order a real click toggles the button and then
        // runs its slot.
        bar->on_btndvd_clicked();
        QVERIFY(!bar->btnmike->isEnabled());
        QCOMPARE(shownOf(kParamPages), QStringList{});

        Recorder rec;
        g_pTop->device->addDispWidget(&rec);
        bar->btndvd->setChecked(false);
        bar->on_btndvd_clicked();
        g_pTop->device->removeDispWidget(&rec);
        // Turning cinema off re-enables the buttons and leaves the model not busy.
        QVERIFY(bar->btnmike->isEnabled());
        QVERIFY(bar->btndvd->isEnabled());
        QCOMPARE(g_pTop->device->getUiBusy(), 0);
        const auto sections = std::count_if(rec.seen.begin(), rec.seen.end(), [](const Broadcast& b) {
            return b == Broadcast{REFRESH_SECTION, 3, 0};
        });
        // count_if tolerates other refreshes. Exactly two REFRESH_SECTION 3 calls must come from
        // reselecting the checked centre section, which then shows formcenterparams again.
        QCOMPARE(sections, 2);
        QCOMPARE(shownOf(kParamPages), QStringList{"formcenterparams"});
    }

    // The cinema button switches the unit's cinema mode: item 0 of the
    // cinema group, 1 on and 0 off, once per click.
    void cinemaButtonSwitchesTheUnitsCinemaMode()
    {
        // The rig replaces the protocol with its recorder and sets the model online; its
        // destructor at the end of the case restores both.
        PageRig rig;
        FormChTool* bar = selector();
        bar->btndvd->setChecked(true);
        bar->on_btndvd_clicked();
        // takeSent clears the record, so the second comparison sees only the frame from the off
        // click.
        QCOMPARE(rig.takeSent(), QStringList{"d0: 00 01"});
        bar->btndvd->setChecked(false);
        bar->on_btndvd_clicked();
        QCOMPARE(rig.takeSent(), QStringList{"d0: 00 00"});
    }
};

// Generates main with the application object; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_MAIN(TestWidgetDevice)
#include "test_widgetdevice.moc"
