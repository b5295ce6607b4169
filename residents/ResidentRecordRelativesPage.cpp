// "亲属信息", the record's third page: the relatives, kept in the window
// until the record is saved.
#include "ResidentRecord.h"
#include "RelativeDialog.h"
#include "core/Messages.h"
#include "ui/LineGrid.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

void TFelder::buildRelativesPage(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    // The rows stand in the order of the relatives the window keeps, which the
    // buttons act on by row: no title sort.
    grid_relation = new LineGrid(page);
    const int digits = grid_relation->fontMetrics().horizontalAdvance(QStringLiteral("000000000000000000")) + 16;
    grid_relation->setColumns({
        {.field = "id", .title = "id", .visible = false, .sortable = false},
        {.field = "name", .title = "姓名", .sortable = false},
        {.field = "gender", .title = "性别", .width = 50, .sortable = false},
        {.field = "relation", .title = "关系", .width = 70, .sortable = false},
        {.field = "id_code", .title = "身份证号", .width = digits, .sortable = false},
        {.field = "telephone", .title = "联系电话", .width = 110, .sortable = false},
        {.field = "workunit", .title = "工作单位", .width = 140, .sortable = false},
        {.field = "addr", .title = "住址", .width = 180, .sortable = false},
        {.field = "remark", .title = "备注", .sortable = false, .stretch = true},
    });
    grid_relation->view()->verticalHeader()->setVisible(false);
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

void TFelder::showRelatives()
{
    QList<QVariantList> rows;
    rows.reserve(m_relatives.rows.size());
    for (const RelativeRow &r : m_relatives.rows)
        rows << QVariantList{r.id, r.name, r.gender, r.relation, r.idCode, r.telephone, r.workunit, r.addr, r.remark};
    grid_relation->setRows(std::move(rows));
}

void TFelder::addRelative()
{
    if (m_viewOnly)
        return;
    TFrelation_add dlg(1, this);
    connect(&dlg, &TFrelation_add::rowConfirmed, this, [this](const RelativeRow &r) {
        m_relatives.rows << r;
        showRelatives();
    });
    dlg.exec();
}

void TFelder::editRelative()
{
    const int i = grid_relation->currentRow();
    if (m_viewOnly || i < 0 || i >= m_relatives.rows.size())
        return;
    TFrelation_add dlg(2, this);
    dlg.setRow(m_relatives.rows.at(i));
    connect(&dlg, &TFrelation_add::rowConfirmed, this, [this, i](const RelativeRow &r) {
        m_relatives.rows[i] = r;
        showRelatives();
    });
    dlg.exec();
}

void TFelder::deleteRelative()
{
    const int i = grid_relation->currentRow();
    if (m_viewOnly || i < 0 || i >= m_relatives.rows.size())
        return;
    if (!Msg::ask(QStringLiteral("确定要删除此记录么?"), this))
        return;
    if (m_relatives.rows.at(i).id > 0)
        m_relatives.removedIds << m_relatives.rows.at(i).id;
    m_relatives.rows.removeAt(i);
    showRelatives();
}
