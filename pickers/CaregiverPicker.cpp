#include "pickers/CaregiverPicker.h"
#include "pickers/StaffSearchLine.h"
#include "core/Database.h"
#include "core/Text.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Staff who have left (state 2) are never offered; the rest in table order.
const QString kActiveStaff =
    QStringLiteral("select id,file_no,name,gender,id_no,dept,pos,entry_date,state from emp_base_info where state<>2");

QHash<qint64, QString> dictionaryNames(const QString &category)
{
    QHash<qint64, QString> out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name from dict_comm where cat_code=:cat order by ordernum,id"),
                                       {{QStringLiteral(":cat"), category}}))
        out.insert(r.value(0).toLongLong(), r.value(1).toString());
    return out;
}

QTableWidgetItem *cell(const QString &text)
{
    auto *i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}
}

TFmultpeople_select::TFmultpeople_select(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择护理员"));
    m_line = StaffSearchLine::build(this);
    const StaffSearchLine &line = m_line;
    ComboBox1 = line.field;
    ComboBox2 = line.value;
    sb_search = line.button;
    QHBoxLayout *search = line.layout;

    AdvStringGrid1 = new QTableWidget(this);
    AdvStringGrid1->setColumnCount(6);
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->verticalHeader()->hide();

    sb_ok = new QPushButton(QStringLiteral("确定"), this);
    sb_back = new QPushButton(QStringLiteral("返回"), this);
    auto *fields = new QVBoxLayout;
    fields->addLayout(search);
    fields->addWidget(AdvStringGrid1, 1);
    layOutWithButtons(this, fields, sb_ok, sb_back);

    m_positions = dictionaryNames(QStringLiteral("pos"));
    m_depts = dictionaryNames(QStringLiteral("dept"));

    connect(ComboBox1, &QComboBox::activated, this, &TFmultpeople_select::fieldChosen);
    connect(sb_search, &QPushButton::clicked, this, &TFmultpeople_select::search);
    connect(sb_ok, &QPushButton::clicked, this, &TFmultpeople_select::confirm);

    fill(kActiveStaff, {});
    setDialogFrame(this, QSize(560, 420));
}

void TFmultpeople_select::fill(const QString &sql, const SqlParams &params)
{
    const QList<QSqlRecord> rows = DM.rows(sql, params);
    QTableWidget *g = AdvStringGrid1;
    g->clearContents();
    // At least one row, empty, when nobody is found.
    g->setRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord &s = rows.at(r);
        g->setItem(r, IdColumn, cell(s.value("id").toString()));
        auto *name = cell(s.value("name").toString());
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Unchecked);
        g->setItem(r, NameColumn, name);
        g->setItem(r, FileNoColumn, cell(s.value("file_no").toString()));
        g->setItem(r, GenderColumn, cell(s.value("gender").toInt() == 0 ? QStringLiteral("男") : QStringLiteral("女")));
        // An id no dictionary entry carries shows an empty name.
        g->setItem(r, DeptColumn, cell(m_depts.value(s.value("dept").toLongLong())));
        g->setItem(r, PosColumn, cell(m_positions.value(s.value("pos").toLongLong())));
    }
    g->setHorizontalHeaderLabels({QString(), QStringLiteral("姓名"), QStringLiteral("档案编号"), QStringLiteral("性别"),
                                  QStringLiteral("部门"), QStringLiteral("职务")});
    g->setColumnHidden(IdColumn, true);
}

void TFmultpeople_select::fieldChosen(int index) { m_line.chooseField(index); }

void TFmultpeople_select::search()
{
    SqlFilter f(kActiveStaff, SqlFilter::BaseWithWhere);
    m_line.addCondition(f);
    fill(f.sql(), f.params());
}

QList<qint64> TFmultpeople_select::tickedIds() const
{
    QList<qint64> out;
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r) {
        const QTableWidgetItem *name = AdvStringGrid1->item(r, NameColumn);
        if (name && (name->flags() & Qt::ItemIsUserCheckable) && name->checkState() == Qt::Checked)
            out << AdvStringGrid1->item(r, IdColumn)->text().toLongLong();
    }
    return out;
}

QString TFmultpeople_select::tickedNames() const
{
    QStringList names;
    for (int r = 0; r < AdvStringGrid1->rowCount(); ++r) {
        const QTableWidgetItem *name = AdvStringGrid1->item(r, NameColumn);
        if (name && (name->flags() & Qt::ItemIsUserCheckable) && name->checkState() == Qt::Checked)
            names << name->text();
    }
    return names.join(QLatin1Char(','));
}

void TFmultpeople_select::confirm()
{
    // Names and ids from the same ticked rows, read once.
    const QString names = tickedNames();
    const QList<qint64> ids = tickedIds();
    emit caregiversChosen(names, ids);
    accept();
}
