/*
 * Lets the user edit a layout's name, paper size and margins, and writes them back only once every
 * check in Confirm has passed. The constructor fills the edits from the layout. After that the
 * paper list and the two size edits follow each other: a typed size selects its entry through
 * MatchPaper, and a chosen entry fills the edits through PaperChosen. Cancelling leaves the layout
 * untouched and Confirmed false.
 */
#include "PageSetup.h"

#include "LayoutStore.h"
#include "PrintContext.h"
#include "ttext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qvprint {

namespace {

// Two decimals are all that survives: Confirm reads the edits back, so a stored 210.004 is shown
// as 210.00 and becomes 210 on OK.
QString mm(double v)
{
    return QString::number(v, 'f', 2);
}

// A number typed into an edit; ok is false for anything else.
double number(const QLineEdit *edit, bool *ok)
{
    return edit->text().trimmed().toDouble(ok);
}

} // namespace

QStringList TFrmPageSetup::PaperNames()
{
    // The order and the format matter: entry 0 is the one without a size, and in the others the
    // second word must be width×height, because PaperIndexFor and PaperChosen parse it.
    return {QStringLiteral("用户自定义纸张"), QStringLiteral("A5 148×210 mm"), QStringLiteral("A4 210×297 mm"),
            QStringLiteral("A3 297×420 mm"),  QStringLiteral("B5 182×257 mm"), QStringLiteral("B4 257×364 mm"),
            QStringLiteral("32开 130×184 mm"), QStringLiteral("16开 184×260 mm"), QStringLiteral("8开 260×368 mm")};
}

int TFrmPageSetup::PaperIndexFor(double widthMm, double heightMm)
{
    const QStringList names = PaperNames();
    for (int i = 1; i < names.size(); ++i) {
        // The size is the text between the first and the second blank.
        const QString size = names.at(i).section(QLatin1Char(' '), 1, 1);
        // U+00D7 is the × sign: "A4 210×297 mm" gives the word "210×297", then 210 and 297.
        const double w = size.section(QChar(0x00D7), 0, 0).toDouble();
        const double h = size.section(QChar(0x00D7), 1, 1).toDouble();
        // Exact comparison works because the listed sizes are whole numbers, which a double holds
        // exactly. Orientation counts: 297 by 210 is not A4 and ends at entry 0.
        if (w == widthMm && h == heightMm)
            return i;
    }
    return 0;
}

// The layout is kept by reference and must outlive the dialog.
TFrmPageSetup::TFrmPageSetup(TPrintScene &layout, bool nameEditable, bool defaultChecked, QWidget *owner)
    : QDialog(owner), m_layout(layout), m_nameEditable(nameEditable)
{
    setObjectName(QStringLiteral("FrmPageSetup"));
    setWindowTitle(QStringLiteral("页面设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout(this);
    auto edit = [&](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("方案名称"), this), row, 0);
    m_name = edit("EdtName");
    m_name->setMaxLength(60);
    grid->addWidget(m_name, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("选择纸张"), this), row, 0);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("CmbPaper"));
    m_paper->setMaxVisibleItems(15);
    m_paper->addItems(PaperNames());
    grid->addWidget(m_paper, row++, 1, 1, 2);
    // Adds one row of caption, edit and unit. Only the last call advances row, so the three share
    // a line.
    auto sized = [&](const QString &caption, const char *name) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        QLineEdit *e = edit(name);
        grid->addWidget(e, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("毫米"), this), row++, 2);
        return e;
    };
    m_width = sized(QStringLiteral("纸张宽度"), "EdtWidth");
    m_height = sized(QStringLiteral("纸张高度"), "EdtHeight");
    // The order left, right, top, bottom is relied on by Confirm, which checks 0 and 1 against the
    // width and 2 and 3 against the height.
    m_margins[0] = sized(QStringLiteral("左 边 距"), "EdtLeft");
    m_margins[1] = sized(QStringLiteral("右 边 距"), "EdtRight");
    m_margins[2] = sized(QStringLiteral("上 边 距"), "EdtTop");
    m_margins[3] = sized(QStringLiteral("下 边 距"), "EdtBottom");
    m_default = new QCheckBox(QStringLiteral("默认方案"), this);
    m_default->setObjectName(QStringLiteral("ChkDefault"));
    grid->addWidget(m_default, row++, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 3);

    // A name that can't be edited is not shown either; Confirm then neither checks nor writes it.
    if (m_nameEditable)
        m_name->setText(layout.LayoutName);
    else
        m_name->setEnabled(false);
    m_width->setText(mm(layout.PageWidth));
    m_height->setText(mm(layout.PageHeight));
    m_margins[0]->setText(mm(layout.LeftMargin));
    m_margins[1]->setText(mm(layout.RightMargin));
    m_margins[2]->setText(mm(layout.TopMargin));
    m_margins[3]->setText(mm(layout.BottomMargin));
    m_default->setChecked(defaultChecked);
    // Called by hand because the edits were filled before their signals were connected.
    MatchPaper();

    connect(m_width, &QLineEdit::textChanged, this, &TFrmPageSetup::MatchPaper);
    connect(m_height, &QLineEdit::textChanged, this, &TFrmPageSetup::MatchPaper);
    // activated comes only from a user's choice, so MatchPaper moving the list never rewrites what
    // is being typed.
    connect(m_paper, &QComboBox::activated, this, &TFrmPageSetup::PaperChosen);
    connect(ok, &QPushButton::clicked, this, &TFrmPageSetup::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An unreadable number counts as 0, which no listed paper has, so the list falls back to entry 0
// while a number is incomplete.
void TFrmPageSetup::MatchPaper()
{
    bool okW = false, okH = false;
    const double w = number(m_width, &okW), h = number(m_height, &okH);
    const QSignalBlocker block(m_paper);
    m_paper->setCurrentIndex(PaperIndexFor(okW ? w : 0, okH ? h : 0));
}

void TFrmPageSetup::PaperChosen(int index)
{
    // The custom entry has no size to copy; the numbers already typed stay.
    if (index <= 0)
        return;
    const QString size = m_paper->itemText(index).section(QLatin1Char(' '), 1, 1);
    // Without the blockers MatchPaper would run between the two edits: going from A4 to A3 it
    // would see 297×297 and jump to entry 0.
    const QSignalBlocker bw(m_width), bh(m_height);
    m_width->setText(mm(size.section(QChar(0x00D7), 0, 0).toDouble()));
    m_height->setText(mm(size.section(QChar(0x00D7), 1, 1).toDouble()));
}

void TFrmPageSetup::Confirm()
{
    // Blanks alone don't count as a name, but an accepted name is stored as typed, outer blanks
    // included.
    if (m_nameEditable && m_name->text().trimmed().isEmpty()) {
        ShowPrintMessage(this, QStringLiteral("方案名称不能为空！"));
        m_name->setFocus();
        return;
    }
    bool okW = false, okH = false;
    const double w = number(m_width, &okW), h = number(m_height, &okH);
    if (!okW || !okH || w < MinPageMm || h < MinPageMm || w > MaxPageMm || h > MaxPageMm) {
        // The focus goes to the height only when the width is in range; with both wrong the width
        // comes first.
        ShowPrintMessage(this, QStringLiteral("纸张宽度和高度必须是1到5000之间的毫米数！"));
        (okW && w >= MinPageMm && w <= MaxPageMm ? m_height : m_width)->setFocus();
        return;
    }
    // Collected in locals first, so that a bad fourth margin can't leave the layout half changed.
    double margins[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        margins[i] = number(m_margins[i], &ok);
        if (!ok || margins[i] < 0) {
            ShowPrintMessage(this, QStringLiteral("边距必须是不小于0的毫米数！"));
            m_margins[i]->setFocus();
            return;
        }
    }
    // Equality is refused too: on 148 mm wide paper, margins of 74 and 74 leave nothing to print
    // on.
    if (margins[0] + margins[1] >= w || margins[2] + margins[3] >= h) {
        ShowPrintMessage(this, QStringLiteral("边距太大，纸张上没有可打印的区域！"));
        m_margins[0]->setFocus();
        return;
    }
    if (m_nameEditable)
        m_layout.LayoutName = m_name->text();
    m_layout.PageWidth = w;
    m_layout.PageHeight = h;
    m_layout.LeftMargin = margins[0];
    m_layout.RightMargin = margins[1];
    m_layout.TopMargin = margins[2];
    m_layout.BottomMargin = margins[3];
    // The default mark is not part of the layout; it leaves the dialog through this field.
    DefaultChecked = m_default->isChecked();
    Confirmed = true;
    accept();
}

void TFrmPageSetup::keyPressEvent(QKeyEvent *event)
{
    // Return moves on like Down instead of reaching QDialog, where it could press a default
    // button. Other keys, such as Escape, keep their usual effect.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: focusNextChild(); return;
    case Qt::Key_Up: focusPreviousChild(); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace qvprint
