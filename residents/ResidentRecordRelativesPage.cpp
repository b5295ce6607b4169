// "亲属信息", the record's third page: the relatives, kept in the window
// until the record is saved.
#include "ResidentRecord.h"
#include "RelativeDialog.h"
#include "core/Messages.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The order must match the cells built in showRelatives(): nine titles for nine cells, with the id
// first because column 0 is the hidden one.
const QStringList kRelativeTitles = {QStringLiteral("id"),       QStringLiteral("姓名"),     QStringLiteral("性别"),
                                     QStringLiteral("关系"),     QStringLiteral("身份证号"), QStringLiteral("联系电话"),
                                     QStringLiteral("工作单位"), QStringLiteral("住址"),     QStringLiteral("备注")};
} // namespace

void TFelder::buildRelativesPage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    grid_relation = new QTableWidget(0, kRelativeTitles.size(), page);
    grid_relation->setHorizontalHeaderLabels(kRelativeTitles);
    grid_relation->setColumnHidden(0, true);
    // Cells cannot be edited in place: a typed change would stay in the table and never reach
    // m_relatives, which holds the real data.
    grid_relation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_relation->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, since edit and delete act on currentRow() alone.
    grid_relation->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_relation->verticalHeader()->setVisible(false);
    lay->addWidget(grid_relation, 1);
    auto *buttons = new QHBoxLayout;
    sb_rel_add = new QPushButton(QStringLiteral("增加"), page);
    sb_rel_edit = new QPushButton(QStringLiteral("修改"), page);
    sb_rel_del = new QPushButton(QStringLiteral("删除"), page);
    buttons->addStretch(1);
    for (QPushButton *b : {sb_rel_add, sb_rel_edit, sb_rel_del}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(sb_rel_add, &QPushButton::clicked, this, &TFelder::addRelative);
    connect(sb_rel_edit, &QPushButton::clicked, this, &TFelder::editRelative);
    connect(sb_rel_del, &QPushButton::clicked, this, &TFelder::deleteRelative);
}

// Redraws the whole table from m_relatives, so grid row i is always rows[i]; the edit and delete
// handlers rely on that. Call it after every change to the list. setItem() deletes the item it
// replaces.
void TFelder::showRelatives()
{
    grid_relation->setRowCount(int(m_relatives.rows.size()));
    for (int i = 0; i < m_relatives.rows.size(); ++i) {
        const RelativeRow &r = m_relatives.rows.at(i);
        const QStringList cells = {QString::number(r.id), r.name,      r.gender,   r.relation, r.idCode,
                                   r.telephone,           r.workunit, r.addr,     r.remark};
        for (int c = 0; c < cells.size(); ++c)
            grid_relation->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
}

void TFelder::addRelative()
{
    if (m_viewOnly)
        return;
    TFrelation_add dlg(1, this);
    // The row goes into memory only; the database sees it when the resident is saved.
    connect(&dlg, &TFrelation_add::rowConfirmed, this, [this](const RelativeRow &r) {
        m_relatives.rows << r;
        showRelatives();
    });
    dlg.exec();
}

// The confirmed row replaces the old one whole, id included. It must carry the id passed in by
// setRow(), because saveRelatives() updates rows with an id above 0 and inserts the others.
void TFelder::editRelative()
{
    const int i = grid_relation->currentRow();
    if (m_viewOnly || i < 0 || i >= m_relatives.rows.size())
        return;
    TFrelation_add dlg(2, this);
    dlg.setRow(m_relatives.rows.at(i));
    // The index can be captured because exec() is modal and the list does not shift meanwhile.
    connect(&dlg, &TFrelation_add::rowConfirmed, this, [this, i](const RelativeRow &r) {
        m_relatives.rows[i] = r;
        showRelatives();
    });
    dlg.exec();
}

void TFelder::deleteRelative()
{
    // currentRow() is -1 when nothing is selected, which the next test turns into doing nothing.
    const int i = grid_relation->currentRow();
    if (m_viewOnly || i < 0 || i >= m_relatives.rows.size())
        return;
    if (!Msg::ask(QStringLiteral("确定要删除此记录么?"), this))
        return;
    // The id must be noted before removeAt() drops the row. A written relative with id 12 leaves
    // 12 in removedIds for the save to delete; one with id 0 was never stored and simply
    // disappears.
    if (m_relatives.rows.at(i).id > 0)
        m_relatives.removedIds << m_relatives.rows.at(i).id;
    m_relatives.rows.removeAt(i);
    showRelatives();
}
