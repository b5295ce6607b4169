/*
 * Builds the print dialog and carries its values from the inputs to the results. The constructor
 * lays out the controls, Prepare fills them from the input fields, and Confirm checks the choices
 * and writes the result fields. Copies and scale live twice, as edit text and as a held position;
 * heldWithinLimits and step keep the two in step, and Confirm reads the position. The caller sets
 * the inputs, runs Prepare, shows the dialog and reads the results only when Confirmed is true.
 */
#include "PrintDialog.h"

#include "CvPrinter.h"
#include "LayoutStore.h"
#include "PrintContext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace qvprint {

namespace {
// Texts that are no number count as 0.
int numberOf(const QLineEdit *edit)
{
    bool ok = false;
    const int v = edit->text().toInt(&ok);
    return ok ? v : 0;
}

// The pattern also admits an empty text, so a page edit can be left blank; numberOf then gives 0,
// which Confirm refuses as below page 1.
QLineEdit *digitsEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    // Digits only; backspace works in any line edit.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}
} // namespace

TFrmPrint::TFrmPrint(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmPrint"));
    setWindowTitle(QStringLiteral("打印-[]"));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again beside the hints.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);

    auto *printerGroup = new QGroupBox(QStringLiteral("打印机"), this);
    auto *pl = new QHBoxLayout(printerGroup);
    auto *printerLabel = new QLabel(QStringLiteral("名称(&N)："), printerGroup);
    m_printers = new QComboBox(printerGroup);
    m_printers->setObjectName(QStringLiteral("cbPrinter"));
    printerLabel->setBuddy(m_printers);
    pl->addWidget(printerLabel);
    pl->addWidget(m_printers, 1);
    outer->addWidget(printerGroup);
    // Shown when no printer is installed: the list then offers the PDF file.
    m_noPrinter = new QLabel(TCvPrinter::NoPrinterText(), this);
    m_noPrinter->setObjectName(QStringLiteral("LblNoPrinter"));
    m_noPrinter->setStyleSheet(QStringLiteral("color: #c00000"));
    m_noPrinter->setWordWrap(true);
    m_noPrinter->hide();
    outer->addWidget(m_noPrinter);

    m_wayGroup = new QGroupBox(QStringLiteral("打印方案"), this);
    m_wayGroup->setObjectName(QStringLiteral("gbWay"));
    auto *wl = new QHBoxLayout(m_wayGroup);
    auto *wayLabel = new QLabel(QStringLiteral("方案名称(&W)："), m_wayGroup);
    m_ways = new QComboBox(m_wayGroup);
    m_ways->setObjectName(QStringLiteral("cbWay"));
    wayLabel->setBuddy(m_ways);
    wl->addWidget(wayLabel);
    wl->addWidget(m_ways, 1);
    outer->addWidget(m_wayGroup);
    // activated fires only for the user's own choice, so the setCurrentIndex in Prepare does not
    // run LayoutChosen and Prepare sets the title itself.
    connect(m_ways, &QComboBox::activated, this, &TFrmPrint::LayoutChosen);

    auto *rangeGroup = new QGroupBox(QStringLiteral("打印范围"), this);
    auto *rl = new QGridLayout(rangeGroup);
    m_all = new QRadioButton(QStringLiteral("全部(&A)"), rangeGroup);
    m_all->setObjectName(QStringLiteral("rbAll"));
    m_all->setChecked(true);
    m_range = new QRadioButton(QStringLiteral("页码范围(&G)"), rangeGroup);
    m_range->setObjectName(QStringLiteral("rbRange"));
    m_current = new QRadioButton(QStringLiteral("当前页(&E)"), rangeGroup);
    m_current->setObjectName(QStringLiteral("rbCurrent"));
    m_from = digitsEdit(rangeGroup, "edFrom", QString());
    m_to = digitsEdit(rangeGroup, "edTo", QString());
    rl->addWidget(m_all, 0, 0, 1, 5);
    rl->addWidget(m_range, 1, 0);
    rl->addWidget(new QLabel(QStringLiteral("从"), rangeGroup), 1, 1);
    rl->addWidget(m_from, 1, 2);
    rl->addWidget(new QLabel(QStringLiteral("到"), rangeGroup), 1, 3);
    rl->addWidget(m_to, 1, 4);
    rl->addWidget(m_current, 2, 0, 1, 5);
    outer->addWidget(rangeGroup);
    // These connections come after m_from and m_to exist, because rangeChecked uses both. The
    // third button needs none: choosing it switches off one of these two, which already fires
    // toggled.
    connect(m_all, &QRadioButton::toggled, this, &TFrmPrint::rangeChecked);
    connect(m_range, &QRadioButton::toggled, this, &TFrmPrint::rangeChecked);
    // Run once by hand, as "all" was checked before the connections were made; both page edits
    // start disabled.
    rangeChecked();

    auto *copiesGroup = new QGroupBox(QStringLiteral("份数"), this);
    auto *cl = new QHBoxLayout(copiesGroup);
    auto *copiesLabel = new QLabel(QStringLiteral("份数(&C)："), copiesGroup);
    // The starting text must agree with the member's starting value, since nothing copies one to
    // the other here: "1" with m_copiesPos = 1, and below "100" with m_scalePos = 100.
    m_copies = digitsEdit(copiesGroup, "edCopies", QStringLiteral("1"));
    copiesLabel->setBuddy(m_copies);
    cl->addWidget(copiesLabel);
    cl->addWidget(upDownRow(m_copiesUpDown, m_copies, &m_copiesPos, 1, 100, "udCopies"), 1);
    outer->addWidget(copiesGroup);

    auto *scaleGroup = new QGroupBox(QStringLiteral("缩放"), this);
    auto *sl = new QHBoxLayout(scaleGroup);
    auto *scaleLabel = new QLabel(QStringLiteral("打印比例(&Z)："), scaleGroup);
    m_scale = digitsEdit(scaleGroup, "edScale", QStringLiteral("100"));
    scaleLabel->setBuddy(m_scale);
    sl->addWidget(scaleLabel);
    sl->addWidget(upDownRow(m_scaleUpDown, m_scale, &m_scalePos, 1, 1000, "udScale"), 1);
    sl->addWidget(new QLabel(QStringLiteral("%"), scaleGroup));
    outer->addWidget(scaleGroup);

    auto *contentGroup = new QGroupBox(QStringLiteral("内容"), this);
    auto *ctl = new QHBoxLayout(contentGroup);
    auto *filterLabel = new QLabel(QStringLiteral("打印(&R)："), contentGroup);
    m_filter = new QComboBox(contentGroup);
    m_filter->setObjectName(QStringLiteral("cbFilter"));
    // The order is the meaning of PageFilter, which is the bare index: 0 the chosen pages, 1 odd
    // pages, 2 even pages.
    m_filter->addItems({QStringLiteral("所选页面"), QStringLiteral("奇数页"), QStringLiteral("偶数页")});
    filterLabel->setBuddy(m_filter);
    ctl->addWidget(filterLabel);
    ctl->addWidget(m_filter, 1);
    outer->addWidget(contentGroup);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    auto *cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(ok, &QPushButton::clicked, this, &TFrmPrint::Confirm);
    connect(cancel, &QPushButton::clicked, this, &TFrmPrint::reject);
    outer->addWidget(buttons);
}

// Puts the edit and two arrow buttons into one row and ties them to the position. The record u
// must live as long as the dialog, because the connections keep its address; both callers pass a
// member.
QWidget *TFrmPrint::upDownRow(UpDown &u, QLineEdit *edit, int *position, int minimum, int maximum, const char *name)
{
    u = UpDown{edit, position, minimum, maximum};
    // The row takes the edit's present parent, so this must be read before the edit is moved into
    // the row.
    auto *row = new QWidget(edit->parentWidget());
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    edit->setParent(row);
    l->addWidget(edit, 1);
    auto *up = new QToolButton(row);
    up->setObjectName(QLatin1String(name) + QStringLiteral("Up"));
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(row);
    down->setObjectName(QLatin1String(name) + QStringLiteral("Down"));
    down->setArrowType(Qt::DownArrow);
    l->addWidget(up);
    l->addWidget(down);
    const UpDown *held = &u;
    connect(up, &QToolButton::clicked, this, [this, held] { step(*held, 1); });
    connect(down, &QToolButton::clicked, this, [this, held] { step(*held, -1); });
    connect(edit, &QLineEdit::textEdited, this, [this, held] { heldWithinLimits(*held); });
    return row;
}

// Runs after each edit by the user and corrects the text at once. With copies limited to 1..100,
// "250" becomes 100, while "0", an empty text or a number too long for int becomes 1. setText does
// not emit textEdited, so the correction does not call this method again.
void TFrmPrint::heldWithinLimits(const UpDown &u)
{
    bool ok = false;
    const int v = u.edit->text().toInt(&ok);
    if (!ok || v < u.minimum || v > u.maximum) {
        const int held = ok && v > u.maximum ? u.maximum : u.minimum;
        *u.position = held;
        u.edit->setText(QString::number(held));
        // Selected so that the next digit typed replaces the corrected value instead of being
        // appended to it.
        u.edit->selectAll();
    } else {
        *u.position = v;
        u.edit->setCursorPosition(int(u.edit->text().size()));
    }
}

// Counts from the held position, not from the text, and stops at the limits: with copies at 100,
// up gives 101, which is bound back to 100.
void TFrmPrint::step(const UpDown &u, int delta)
{
    *u.position = qBound(u.minimum, *u.position + delta, u.maximum);
    u.edit->setText(QString::number(*u.position));
}

// Disabled edits keep their text; Confirm reads them only when the range button is checked.
void TFrmPrint::rangeChecked()
{
    const bool range = m_range->isChecked();
    m_from->setEnabled(range);
    m_to->setEnabled(range);
}

// Can be run again for a further showing, as the lists are cleared before they are filled. Copies,
// scale and the chosen range button are not reset and keep their last values.
void TFrmPrint::Prepare()
{
    if (QScreen *screen = this->screen()) {
        // Sizes the dialog first, so that rect() below is the laid-out size. On a free area of
        // 1920 by 1040 at the origin, a 400 by 500 dialog moves to (760, 270).
        adjustSize();
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    m_wayGroup->setVisible(AllowLayoutChoice);
    m_ways->clear();
    if (AllowLayoutChoice && Store) {
        m_ways->addItems(Store->LayoutNames(ModuleName));
        // Preselects the shown layout, or the first one when its name is not stored. An empty list
        // gives -1, which Confirm refuses.
        const int i = int(m_ways->findText(LayoutName, Qt::MatchExactly));
        m_ways->setCurrentIndex(i >= 0 ? i : (m_ways->count() > 0 ? 0 : -1));
    }
    setWindowTitle(QStringLiteral("打印") + ModuleName + QStringLiteral("-[") + LayoutName + QLatin1Char(']'));
    m_from->setText(QStringLiteral("1"));
    m_to->setText(QString::number(PageCount));
    m_filter->setCurrentIndex(0);

    TCvPrinter printers;
    m_printers->clear();
    m_printers->addItems(printers.Printers());
    // An exception from PrinterIndex ends here, so the notice and Confirmed below are still set.
    try {
        m_printers->setCurrentIndex(printers.PrinterIndex());
    } catch (const std::exception &) {
        // No default printer: none is selected.
    }
    m_noPrinter->setVisible(TCvPrinter::NoPrinterInstalled());
    Confirmed = false;
}

// Changes only the title; no layout is loaded here. The caller finds the choice in ChosenLayout.
void TFrmPrint::LayoutChosen(int index)
{
    if (index >= 0)
        setWindowTitle(QStringLiteral("打印-[") + m_ways->itemText(index) + QLatin1Char(']'));
}

// Makes all checks before writing the first result. A failed check shows its message and returns
// with the dialog still open and Confirmed still false.
void TFrmPrint::Confirm()
{
    if (AllowLayoutChoice && m_ways->currentIndex() < 0) {
        ShowPrintMessage(this, QStringLiteral("请选择一个方案!"));
        return;
    }
    if (m_printers->currentIndex() < 0) {
        ShowPrintMessage(this, QStringLiteral("请选择一台打印机!"));
        return;
    }
    if (m_range->isChecked()) {
        const int from = numberOf(m_from), to = numberOf(m_to);
        // With 5 pages, 2 to 5 passes, while 4 to 2, 3 to 6 and an empty start fail. The start
        // needs no upper check of its own, as it may not exceed the end.
        if (from < 1 || to > PageCount || to < from) {
            ShowPrintMessage(this, QStringLiteral("页码范围必须在") + QStringLiteral("1") + QStringLiteral("~")
                                       + QString::number(PageCount)
                                       + QStringLiteral("之间，并且终止页码大于等于开始页码。"));
            return;
        }
    }
    if (m_all->isChecked()) {
        FromPage = 1;
        ToPage = PageCount;
    } else if (m_current->isChecked()) {
        FromPage = ToPage = CurrentPage;
    } else {
        FromPage = numberOf(m_from);
        ToPage = numberOf(m_to);
    }
    // The positions are already within their limits, so copies and scale need no check here.
    Copies = m_copiesPos;
    ScalePercent = m_scalePos;
    PageFilter = m_filter->currentIndex();
    PrinterName = m_printers->currentText();
    // Empty when layout choice is off, because Prepare then leaves this list cleared.
    ChosenLayout = m_ways->currentText();
    Confirmed = true;
    accept();
}

} // namespace qvprint
