#include <QtTest>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

#include "controls/compressorcur.h"
#include "controls/curvewidget.h"
#include "controls/mikemultcomp.h"
#include "mainwindowrig.h"
#include "shell/formchtool.h"
#include "shell/widgetbuttons.h"
#include "whenmodal.h"

namespace {

// Widgets left lying over part of a control, each with why. `cover` names
// the widget that takes the click or one of its ancestors below the widget
// that holds both; `over` names the control or one of its ancestors
// (wildcards).
struct KnownCover {
    const char* cover;
    const char* over;
    const char* why;
};
const KnownCover kKnownCovers[] = {
    {"THR_*", "*", "a lock cover lies over a locked function to take its clicks (the walk runs unlocked)"},
    {"widget_3", "formchtool", "the output page reaches 10 pixels into the section bar; a page keeps its clicks"},
};

bool named(const QWidget* w, const char* pattern)
{
    return QRegularExpression::fromWildcard(QString::fromLatin1(pattern), Qt::CaseSensitive).match(w->objectName()).hasMatch();
}

// What the operator clicks, drags or types into.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const CCurveWidget*>(w)
        || dynamic_cast<const CompressorCur*>(w) || dynamic_cast<const MikeMultComp*>(w);
}

// `w` or one of its ancestors in its window passes `test`.
bool selfOrAncestor(const QWidget* w, const std::function<bool(const QWidget*)>& test)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (test(w))
            return true;
    return false;
}

// A control to walk: shown and enabled, taking the mouse, and not part of
// another control (a spin box's line edit, a table's scroll bar).
bool walked(const QWidget* w)
{
    return isControl(w) && shown(w) && w->isEnabled()
        && !selfOrAncestor(w, [](const QWidget* p) { return p->testAttribute(Qt::WA_TransparentForMouseEvents); })
        && !selfOrAncestor(w->parentWidget(), isControl);
}

// Where `control` takes the mouse, in window coordinates: the part of it
// shown, within its mask when it has one (a button shaped to its picture).
QRect clickableRect(QWidget* control)
{
    const QRect area = unclippedRect(control);
    const QRegion mask = control->mask();
    if (mask.isEmpty())
        return area;
    return mask.boundingRect().translated(control->mapTo(control->window(), QPoint(0, 0))) & area;
}

// Where a click on `control` must land on it, in window coordinates: its
// centre, and the middle of every part of it another shown widget overlaps.
QList<QPoint> samplePoints(QWidget* window, QWidget* control)
{
    const QRect area = clickableRect(control);
    QList<QPoint> points{area.center()};
    for (QWidget* other : window->findChildren<QWidget*>()) {
        if (other == control || other->isAncestorOf(control) || control->isAncestorOf(other) || !shown(other))
            continue;
        const QRect overlap = area & unclippedRect(other);
        if (!overlap.isEmpty() && !points.contains(overlap.center()))
            points << overlap.center();
    }
    return points;
}

// Every click on a walked control of `window` that some other widget takes
// where the operator sees nothing of that widget, as "control at (x, y):
// taken by widget". A page drawn over a control hides it; its clicks are
// the page's.
QStringList clicksGoingAstray(QWidget* window)
{
    QHash<QWidget*, QImage> drawn;
    auto drawnAt = [&drawn, window](QWidget* cover, const QPoint& point) {
        auto it = drawn.find(cover);
        if (it == drawn.end()) {
            QImage image(cover->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            cover->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            it = drawn.insert(cover, image);
        }
        return qAlpha(it->pixel(cover->mapFrom(window, point))) != 0;
    };

    QStringList faults;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!walked(control))
            continue;
        for (const QPoint& point : samplePoints(window, control)) {
            // The same lookup that picks the receiver of a real click.
            QWidget* hit = window->childAt(point);
            if (hit == control || control->isAncestorOf(hit))
                continue;
            // The covering branch: from the hit up to the child of the
            // widget that holds both (none when an ancestor takes it).
            QList<QWidget*> branch;
            for (QWidget* w = hit; w && !w->isAncestorOf(control); w = w->parentWidget())
                branch << w;
            if (!branch.isEmpty() && drawnAt(branch.last(), point))
                continue;
            const bool known = std::any_of(std::begin(kKnownCovers), std::end(kKnownCovers), [&](const KnownCover& k) {
                return std::any_of(branch.begin(), branch.end(), [&](QWidget* w) { return named(w, k.cover); })
                    && selfOrAncestor(control, [&](const QWidget* w) { return named(w, k.over); });
            });
            if (known)
                continue;
            faults << QStringLiteral("%1 at (%2, %3): taken by %4")
                          .arg(describe(control))
                          .arg(point.x())
                          .arg(point.y())
                          .arg(hit ? describe(hit) : QStringLiteral("nothing"));
        }
    }
    return faults;
}

} // namespace

// A click on any part of a control the operator sees reaches that control:
// no widget that shows nothing there lies over it. Walks every section, the
// cinema layout over each, the three setup pages, and every tab shown.
class TestMouseReach : public QObject
{
    Q_OBJECT

private:
    MainWindowRig m_rig;

    const WidgetDeviceForm& form() const { return m_rig.window()->container()->form(); }

    // The faults of the layout shown, then of each other tab of every tab
    // widget shown (one tab widget turned at a time), each with where.
    QStringList faultsOfEveryTab()
    {
        QWidget* window = m_rig.window();
        auto at = [](const QString& where, const QStringList& faults) {
            QStringList out;
            for (const QString& fault : faults)
                out << where + QStringLiteral(": ") + fault;
            return out;
        };
        const QString layout = QString::fromLatin1(QTest::currentDataTag());
        QStringList faults = at(layout, clicksGoingAstray(window));
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!shown(tabs))
                continue;
            const int start = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == start)
                    continue;
                tabs->setCurrentIndex(i);
                faults << at(QStringLiteral("%1, %2 tab %3").arg(layout, describe(tabs)).arg(i),
                             clicksGoingAstray(window));
            }
            tabs->setCurrentIndex(start);
        }
        return faults;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.start());
        QVERIFY(QTest::qWaitForWindowExposed(m_rig.window()));
    }

    void cleanupTestCase() { m_rig.finish(); }

    void everyControlTakesItsClicks_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("cinema");
        QTest::addColumn<int>("setupPage");
        for (const char* section : kSectionButtons) {
            QTest::addRow("%s", section) << section << false << -1;
            QTest::addRow("%s, cinema", section) << section << true << -1;
        }
        for (int page : {0, 1, 2})
            QTest::addRow("btnmusic, setup page %d", page) << "btnmusic" << false << page;
    }

    void everyControlTakesItsClicks()
    {
        QFETCH(QString, section);
        QFETCH(bool, cinema);
        QFETCH(int, setupPage);

        auto hideSetupPage = m_rig.showSection(section, setupPage);
        // The cinema switch lays its layout out over the section shown and,
        // switched off, lays that section out again.
        QPushButton* cinemaSwitch = form().formchtool->btndvd;
        if (cinema)
            cinemaSwitch->click();
        auto cinemaOff = qScopeGuard([=] {
            if (cinema)
                cinemaSwitch->click();
        });
        // The ticks lay the section out and set the window's height.
        QVERIFY(m_rig.waitForTicks(2));

        const QStringList faults = faultsOfEveryTab();
        for (const QString& fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 clicks go astray").arg(faults.size())));
    }

    // The button bar lets the mouse through, but the dialogs it opens are
    // windows of their own: a press through each one's window reaches it,
    // and no widget in a dialog takes a click meant for one of its controls.
    void buttonBarDialogsTakeTheMouse_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("lock") << "btnLock" << 1;
        QTest::newRow("program manager, then comm test") << "btnProg" << 2;
        QTest::newRow("channel copy") << "btnChCopy" << 1;
        QTest::newRow("comm test") << "btnComm" << 1;
        QTest::newRow("about") << "btnAbout" << 1;
    }

    void buttonBarDialogsTakeTheMouse()
    {
        QFETCH(QString, button);
        QFETCH(int, dialogs);
        CWidgetButtons* bar = form().widgetButtons;

        QStringList pressed;
        QStringList missed;
        QStringList astray;
        std::function<void(QWidget*)> pressIn = [&](QWidget* modal) {
            const bool another = pressed.size() + missed.size() + 1 < dialogs;
            const QString name = QString::fromLatin1(modal->metaObject()->className());
            // Watched for only once this one is closed: a watch armed earlier
            // can find this dialog again while it waits for its window.
            auto close = qScopeGuard([&, modal, another] {
                modal->close();
                if (another)
                    whenModal(pressIn);
            });
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            // Inside the dialog too, every control takes its clicks.
            for (const QString& fault : clicksGoingAstray(modal))
                astray << name + QStringLiteral(": ") + fault;
            QAbstractButton* target = nullptr;
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
                auto* push = qobject_cast<QPushButton*>(b);
                if (shown(b) && b->isEnabled() && !(push && push->menu())) {
                    target = b;
                    break;
                }
            }
            QVERIFY2(target, qPrintable(name));
            // Pressed through the window, released away from the button: no click.
            QWindow* window = modal->windowHandle();
            QTest::mousePress(window, Qt::LeftButton, {}, target->mapTo(modal, target->rect().center()));
            (target->isDown() ? pressed : missed) << name + QLatin1Char('/') + describe(target);
            QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(0, 0));
        };
        whenModal(pressIn);
        bar->findChild<QPushButton*>(button)->click();
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("not reached: ") + missed.join(QStringLiteral(", "))));
        QVERIFY2(astray.isEmpty(), qPrintable(astray.join(QLatin1Char('\n'))));
        QCOMPARE(pressed.size(), dialogs);
    }
};

QTEST_MAIN(TestMouseReach)
#include "test_mousereach.moc"
