#include "FeePayment.h"
#include "codes/AccountTypes.h"
#include "ElderBankStore.h"
#include "RunPrintJob.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/Session.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {
constexpr int FlagRole = Qt::UserRole;       // the flag chosen now (none: undecided)
constexpr int StoredRole = Qt::UserRole + 1; // the flag as stored when listed
constexpr int SumRole = Qt::UserRole + 2;    // the amount in fen

QString flagText(const QVariant &flag)
{
    return flag.isValid() ? FeeItemFlag::text(flag.toInt()) : QString();
}

// The status pick list: "交付", "免除", "挂账".
class FlagDelegate : public QStyledItemDelegate
{
public:
    FlagDelegate(std::function<void(int row, int flag)> choose, QObject *parent)
        : QStyledItemDelegate(parent), m_choose(std::move(choose))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems({FeeItemFlag::text(0), FeeItemFlag::text(1), FeeItemFlag::text(2)});
        // A status picked from the list applies at once: the amounts follow
        // without the operator having to leave the cell first.
        auto *self = const_cast<FlagDelegate *>(this);
        connect(box, &QComboBox::activated, self, [self, box] {
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant f = index.data(FlagRole);
        static_cast<QComboBox *>(editor)->setCurrentIndex(f.isValid() && f.toInt() <= 2 ? f.toInt() : -1);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const int chosen = static_cast<QComboBox *>(editor)->currentIndex();
        if (chosen >= 0)
            m_choose(index.row(), chosen);
    }

private:
    std::function<void(int, int)> m_choose;
};

// A cell that sorts by its amount in fen when it has one, else by its text.
class Cell : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant a = data(SumRole), b = other.data(SumRole);
        if (a.isValid() && b.isValid())
            return a.toLongLong() < b.toLongLong();
        return QTableWidgetItem::operator<(other);
    }
};

QTableWidgetItem *readOnly(const QString &text)
{
    auto *item = new Cell(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// "2024-03-01 00:00:00" shows as "2024-03-01", a moment with its time.
QString dateCell(const QString &stored)
{
    if (stored.size() > 10 && stored.mid(11, 8) == QStringLiteral("00:00:00"))
        return stored.left(10);
    return stored.left(19);
}
} // namespace

QString TFhandin_fee::caption(int payMode)
{
    return PayMode::caption(payMode);
}

void TFhandin_fee::open(int payMode, qint64 elderId, QWidget *parent)
{
    if (elderId <= 0)
        return;
    TFhandin_fee w(payMode, elderId, parent);
    w.exec();
}

TFhandin_fee::TFhandin_fee(int payMode, qint64 elderId, QWidget *parent) : QDialog(parent), m_payMode(payMode)
{
    setWindowTitle(caption(payMode));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto lineEdit = [this](bool readOnlyField, const QString &text = {}) {
        auto *e = new QLineEdit(text, this);
        e->setReadOnly(readOnlyField);
        return e;
    };
    Econtract = lineEdit(true);
    Ename = lineEdit(true);
    Eoperator = lineEdit(true, Session::opName());
    Edue = lineEdit(false, QStringLiteral("0"));
    Ereceived = lineEdit(false, QStringLiteral("0"));
    Etotal = lineEdit(true);
    Ebalance = lineEdit(true);
    NumberKeys::install(Edue, NumberKeys::Point);
    NumberKeys::install(Ereceived, NumberKeys::Point);
    connect(Edue, &QLineEdit::textEdited, this, [this] { dueEdited(); });

    auto *header = new QGridLayout;
    auto add = [&](int row, int col, const QString &label, QWidget *w) {
        header->addWidget(new QLabel(label, this), row, col * 2);
        header->addWidget(w, row, col * 2 + 1);
    };
    add(0, 0, QStringLiteral("合同号"), Econtract);
    add(0, 1, QStringLiteral("老人"), Ename);
    add(0, 2, QStringLiteral("操作员"), Eoperator);
    add(1, 0, QStringLiteral("应收金额"), Edue);
    add(1, 1, QStringLiteral("实收"), Ereceived);
    add(1, 2, QStringLiteral("合计金额"), Etotal);

    auto *means = new QGroupBox(QStringLiteral("交费方式"), this);
    auto *meansRow = new QHBoxLayout(means);
    rbCash = new QRadioButton(QStringLiteral("现金"), means);
    rbCard = new QRadioButton(QStringLiteral("刷卡"), means);
    rbBank = new QRadioButton(QStringLiteral("老人银行"), means);
    rbTransfer = new QRadioButton(QStringLiteral("转账"), means);
    for (QRadioButton *b : {rbCash, rbCard, rbBank, rbTransfer})
        meansRow->addWidget(b);
    rbCash->setChecked(true);

    grid = new QTableWidget(0, ColCount, this);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("类型"), QStringLiteral("项目"), QStringLiteral("金额"),
                                     QStringLiteral("状态"), QStringLiteral("开始日期"), QStringLiteral("截止日期"),
                                     QStringLiteral("周期费用"), QStringLiteral("备注"), QStringLiteral("打印")});
    grid->setColumnHidden(ColId, true);
    grid->setItemDelegateForColumn(ColFlag, new FlagDelegate([this](int row, int flag) { setFlag(row, flag); }, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every column in view at once, the "打印" box included: a date with its
    // time stays on one line, and the remark takes the width left over.
    grid->setWordWrap(false);
    const QFontMetrics fm = grid->fontMetrics();
    const int dateWidth = fm.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16;
    const int em = fm.horizontalAdvance(QStringLiteral("金"));
    grid->setColumnWidth(ColType, 5 * em + 16);
    grid->setColumnWidth(ColItem, 8 * em + 16);
    grid->setColumnWidth(ColSum, 6 * em + 16);
    grid->setColumnWidth(ColFlag, 4 * em + 24);
    grid->setColumnWidth(ColStart, dateWidth);
    grid->setColumnWidth(ColEnd, dateWidth);
    grid->setColumnWidth(ColCycle, 6 * em + 16);
    grid->setColumnWidth(ColPrint, 3 * em + 16);
    grid->horizontalHeader()->setSectionResizeMode(ColRemark, QHeaderView::Stretch);
    // Rows come in the order they were written; a click on a title sorts by
    // that column, ascending first and descending at the next click.
    // The header flips its marker on each click of the same title (ascending
    // at the first click); the rows follow the marker.
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        grid->sortItems(col, grid->horizontalHeader()->sortIndicatorOrder());
    });
    connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) { itemChanged(item); });

    btnAppend = new QPushButton(QStringLiteral("追加月费用"), this);
    btnSave = new QPushButton(QStringLiteral("交费保存"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnDesign = new QPushButton(QStringLiteral("打印设计"), this);
    btnPreview = new QPushButton(QStringLiteral("预览"), this);
    btnPrint = new QPushButton(QStringLiteral("打印"), this);
    btnPrintNow = new QPushButton(QStringLiteral("直接打印"), this);
    for (QPushButton *b : {btnAppend, btnSave, btnCancel, btnDesign, btnPreview, btnPrint, btnPrintNow})
        b->setAutoDefault(false);
    btnAppend->setVisible(PayMode::appendsMonths(payMode));
    for (QPushButton *b : {btnDesign, btnPreview, btnPrint, btnPrintNow})
        b->setEnabled(false);
    connect(btnAppend, &QPushButton::clicked, this, &TFhandin_fee::appendMonth);
    connect(btnSave, &QPushButton::clicked, this, &TFhandin_fee::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDesign, &QPushButton::clicked, this, [this] { printJob(0); });
    connect(btnPreview, &QPushButton::clicked, this, [this] { printJob(1); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { printJob(2); });
    connect(btnPrintNow, &QPushButton::clicked, this, [this] { printJob(3); });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnAppend);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCancel);
    bottom->addWidget(new QLabel(QStringLiteral("老人银行余额"), this));
    bottom->addWidget(Ebalance);
    bottom->addStretch();
    for (QPushButton *b : {btnDesign, btnPreview, btnPrint, btnPrintNow})
        bottom->addWidget(b);

    // The receipt grids are handed to the print library, never shown.
    printGrid = new QTableWidget(this);
    printGrid->setToolTip(QStringLiteral("打印单"));
    printGrid->hide();
    infoGrid = new QTableWidget(this);
    infoGrid->setToolTip(QStringLiteral("基本信息"));
    infoGrid->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(means);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    resize(1040, 520);

    if (elderId <= 0)
        return;
    if (auto r = FeeStore::resident(elderId))
        m_resident = *r;
    Econtract->setText(m_resident.contract);
    Ename->setText(m_resident.name);
    // Months are appended at the resident's monthly fee (paying entries for
    // other kinds never append).
    if (!PayMode::appendsMonths(payMode))
        m_resident.monthFee = Money();
    Ebalance->setText(ElderBankStore::balance(m_resident.id).toShortString());
    load();
}

void TFhandin_fee::load(const QMap<qint64, FeeDecision> &keep)
{
    if (m_resident.id <= 0)
        return;
    const std::optional<int> kind = PayMode::feeKind(m_payMode);
    const QList<FeeItemRow> rows = FeeStore::items(m_resident.id, kind);
    m_filling = true;
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setRowCount(0);
    grid->setRowCount(int(rows.size()));
    Money total;
    for (int r = 0; r < rows.size(); ++r) {
        const FeeItemRow &row = rows.at(r);
        total += row.sum;
        auto *id = readOnly(QString::number(row.id));
        id->setData(Qt::UserRole, row.id);
        grid->setItem(r, ColId, id);
        grid->setItem(r, ColType, readOnly(FeeKind::label(row.feeType)));
        grid->setItem(r, ColItem, readOnly(row.feeItem));
        auto *sum = readOnly(row.sum.toShortString());
        sum->setData(SumRole, row.sum.fen());
        grid->setItem(r, ColSum, sum);
        const QVariant stored = row.flag ? QVariant(*row.flag) : QVariant();
        QVariant flag = stored;
        QString remark = row.remark;
        bool print = row.print;
        if (keep.contains(row.id)) {
            const FeeDecision &d = keep.value(row.id);
            flag = d.flag ? QVariant(*d.flag) : QVariant();
            remark = d.remark;
            print = d.print;
        }
        auto *f = new QTableWidgetItem(flagText(flag));
        f->setData(FlagRole, flag);
        f->setData(StoredRole, stored);
        grid->setItem(r, ColFlag, f);
        grid->setItem(r, ColStart, readOnly(dateCell(row.startDate)));
        grid->setItem(r, ColEnd, readOnly(dateCell(row.endDate)));
        auto *cycle = readOnly(row.cycleFee.toShortString());
        cycle->setData(SumRole, row.cycleFee.fen());
        grid->setItem(r, ColCycle, cycle);
        grid->setItem(r, ColRemark, new QTableWidgetItem(remark));
        auto *p = new QTableWidgetItem;
        p->setFlags((p->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        p->setCheckState(print ? Qt::Checked : Qt::Unchecked);
        grid->setItem(r, ColPrint, p);
    }
    m_filling = false;
    Etotal->setText(total.toShortString());
}

int TFhandin_fee::rowOf(qint64 itemId) const
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, ColId)->data(Qt::UserRole).toLongLong() == itemId)
            return r;
    }
    return -1;
}

void TFhandin_fee::setFlag(int row, int flag)
{
    if (row < 0 || row >= grid->rowCount() || flag < 0 || flag > 2)
        return;
    QTableWidgetItem *f = grid->item(row, ColFlag);
    f->setData(FlagRole, flag);
    f->setText(flagText(flag));
}

void TFhandin_fee::itemChanged(QTableWidgetItem *item)
{
    if (m_filling || item->column() != ColFlag)
        return;
    showDue();
}

Money TFhandin_fee::decisionsSum() const
{
    Money sum;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem *f = grid->item(r, ColFlag);
        const Money amount = Money::fromFen(grid->item(r, ColSum)->data(SumRole).toLongLong());
        const QVariant now = f->data(FlagRole), stored = f->data(StoredRole);
        if (now.isValid() && now.toInt() == FeeItemFlag::Paid)
            sum += amount;
        if (stored.isValid() && stored.toInt() == FeeItemFlag::Paid)
            sum -= amount;
    }
    return sum;
}

void TFhandin_fee::showDue()
{
    Edue->setText((decisionsSum() + m_typedDifference).toShortString());
}

void TFhandin_fee::dueEdited()
{
    // What the operator types on top of the decided items is kept as such, so
    // later decisions move the due amount from the typed value.
    if (const auto typed = Money::parse(Text::trim(Edue->text())))
        m_typedDifference = *typed - decisionsSum();
}

QList<FeeDecision> TFhandin_fee::decisions() const
{
    QList<FeeDecision> out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        FeeDecision d;
        d.id = grid->item(r, ColId)->data(Qt::UserRole).toLongLong();
        const QVariant f = grid->item(r, ColFlag)->data(FlagRole);
        if (f.isValid())
            d.flag = f.toInt();
        d.remark = grid->item(r, ColRemark)->text();
        d.print = grid->item(r, ColPrint)->checkState() == Qt::Checked;
        out << d;
    }
    return out;
}

int TFhandin_fee::means() const
{
    if (rbCard->isChecked())
        return PayMeans::Card;
    if (rbBank->isChecked())
        return PayMeans::ElderBank;
    if (rbTransfer->isChecked())
        return PayMeans::Transfer;
    return PayMeans::Cash;
}

void TFhandin_fee::appendMonth()
{
    if (m_resident.id <= 0)
        return;
    QMap<qint64, FeeDecision> keep;
    for (const FeeDecision &d : decisions())
        keep.insert(d.id, d);
    FeeStore::appendMonth(m_resident, FeeStore::nextMonth(m_resident.id));
    load(keep);
    showDue();
}

void TFhandin_fee::save()
{
    const QString dueText = Text::trim(Edue->text());
    const QString receivedText = Text::trim(Ereceived->text());
    const auto due = Money::parse(dueText);
    if (dueText.isEmpty() || (due && due->fen() <= 0)) {
        Msg::info(QStringLiteral("应收金额为零，不需要交费"), this);
        Edue->setFocus();
        return;
    }
    if (!due) {
        Msg::info(QStringLiteral("“%1”不是有效的金额").arg(dueText), this);
        Edue->setFocus();
        return;
    }
    const auto received = Money::parse(receivedText);
    if (!receivedText.isEmpty() && !received) {
        Msg::info(QStringLiteral("“%1”不是有效的金额").arg(receivedText), this);
        Ereceived->setFocus();
        return;
    }
    if (receivedText.isEmpty() || *received > *due || received->isNegative()) {
        Msg::info(QStringLiteral("实收金额无效"), this);
        Ereceived->setFocus();
        return;
    }
    if (grid->rowCount() == 0) {
        Msg::info(QStringLiteral("无交费项目"), this);
        return;
    }
    if (!Msg::ask(QStringLiteral("确定要交费保存吗?"), this))
        return;

    FeePayment p;
    p.elderId = m_resident.id;
    p.elderName = Text::trim(Ename->text());
    p.contract = Text::trim(Econtract->text());
    p.payMode = m_payMode;
    p.due = *due;
    p.received = *received;
    p.dueText = Edue->text();
    p.receivedText = Ereceived->text();
    p.means = means();
    p.decisions = decisions();
    FeeReceipt receipt;
    try {
        receipt = FeeStore::pay(p, Eoperator->text());
    } catch (const SaveRefused &e) {
        Msg::warn(e.text(), this);
        return;
    } catch (const DbError &e) {
        Msg::error(QStringLiteral("交费保存失败，没有写入任何数据，可以再次保存。\n%1").arg(e.text()), this);
        return;
    }
    Ebalance->setText(receipt.balanceAfter.toShortString());
    fill(infoGrid, receipt.info);
    fill(printGrid, receipt.items);
    btnSave->setEnabled(false);
    for (QPushButton *b : {btnDesign, btnPreview, btnPrint, btnPrintNow})
        b->setEnabled(true);
    Msg::info(QStringLiteral("交费成功"), this);
}

void TFhandin_fee::fill(QTableWidget *g, const QList<QStringList> &rows)
{
    g->clear();
    g->setRowCount(int(rows.size()));
    g->setColumnCount(rows.isEmpty() ? 0 : int(rows.first().size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
}

void TFhandin_fee::printJob(int mode)
{
    ardvale::RunPrintJob(QStringLiteral("qvPrintcrt.dll"), qApp, nullptr,
                         {printGrid, infoGrid, nullptr, nullptr, nullptr, nullptr, nullptr}, windowTitle(), mode);
}

void TFhandin_fee::done(int r)
{
    if (m_resident.id > 0) {
        try {
            FeeStore::clearPrintMarks(m_resident.id);
        } catch (const DbError &e) {
            Msg::error(e.text(), this);
        }
    }
    QDialog::done(r);
}
