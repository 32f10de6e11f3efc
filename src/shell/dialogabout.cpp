#include "shell/dialogabout.h"

#include "shell/configfile.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

QFont pointFont(const QFont &base, int points)
{
    QFont font(base);
    font.setPointSize(points);
    return font;
}

} // namespace

DialogAbout::DialogAbout(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    btn_help->hide();
    labeltext->setText(CConfigFile::instance()->value(CConfigFile::kAboutText));
}

DialogAbout::~DialogAbout() = default;

void DialogAbout::setupForm()
{
    setObjectName(QStringLiteral("DialogAbout"));
    resize(562, 271);
    setMinimumSize(450, 209);
    setMaximumSize(800, 600);
    setWindowTitle(tr("关于"));

    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setGeometry(0, 0, 610, 340);
    widget_2->setFont(pointFont(widget_2->font(), 10));
    // Scoped to the panel itself: a bare declaration would reach every child and
    // outrank the application's rules for them (the OK button would lose its key).
    widget_2->setStyleSheet(
        QStringLiteral("QWidget#widget_2 { background-image: url(:/z9/Z9/P900210C.png); }"));
    const QFont ten = widget_2->font();

    auto makeLabel = [&](const char *name, int x, int y, int w, int h, const QString &text, bool enabled) {
        auto *l = new QLabel(widget_2);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, h);
        l->setFont(ten);
        l->setText(text);
        l->setEnabled(enabled);
        return l;
    };
    auto makeButton = [&](const char *name, int x, int y, const QString &text) {
        auto *b = new QPushButton(widget_2);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 44, 24);
        b->setFont(ten);
        b->setText(text);
        return b;
    };

    label = makeLabel("label", 308, 132, 141, 16, QString(), false);
    label_7 = makeLabel("label_7", 306, 221, 141, 16, tr("rev: 130116001"), true);
    label_logo = makeLabel("label_logo", 306, 185, 141, 16, QString(), false);
    label_2 = makeLabel("label_2", 306, 165, 141, 16, QString(), false);
    label_2->setTextInteractionFlags(Qt::TextSelectableByKeyboard);

    label_6 = makeLabel("label_6", 10, 180, 54, 21, tr("PRO"), true);
    QFont pro(QStringLiteral("Arial Black"));
    pro.setPointSize(16);
    pro.setBold(true);
    pro.setUnderline(true);
    label_6->setFont(pro);
    label_6->setStyleSheet(QStringLiteral("color: rgb(255, 0, 255);"));

    btn_about_ok = makeButton("btn_about_ok", 318, 242, tr("OK"));
    btn_help = makeButton("btn_help", 388, 242, tr("Help"));
    label_4 = makeLabel("label_4", 306, 204, 141, 16, QString(), false);
    label_5 = makeLabel("label_5", 306, 151, 141, 16, QString(), false);
    // The configured text wraps at the width of its place and scrolls when it is
    // longer, so that none of it is cut off at the right or the bottom (over "rev:").
    auto *textArea = new QScrollArea(widget_2);
    textArea->setObjectName(QStringLiteral("labeltext_area"));
    textArea->setGeometry(300, 100, 221, 121);
    textArea->setFrameShape(QFrame::NoFrame);
    textArea->setWidgetResizable(true);
    textArea->viewport()->setAutoFillBackground(false);
    labeltext = new QLabel;
    labeltext->setObjectName(QStringLiteral("labeltext"));
    labeltext->setFont(pointFont(ten, 11));
    labeltext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labeltext->setWordWrap(true);
    textArea->setWidget(labeltext);
    labeltext->setAutoFillBackground(false); // over the panel's picture, as before

    connect(btn_about_ok, &QPushButton::clicked, this, &QWidget::close);
    QMetaObject::connectSlotsByName(this);
}

void DialogAbout::setLanguageTexts(int language)
{
    if (language != 0) {
        btn_help->setText(tr("帮助"));
        btn_about_ok->setText(tr("确定"));
    } else {
        btn_help->setText(tr("Help"));
        btn_about_ok->setText(tr("OK"));
    }
}

// Its button is hidden from the start, so no help document is opened here.
void DialogAbout::on_btn_help_clicked() {}

void DialogAbout::on_btn_about_ok_clicked()
{
    close();
}
