/*
 * Builds the list window that the fee standards share and runs its name search. The kind passed in
 * fixes the table once, and the statement, the search, the deletion and the watch for changes all
 * rest on it. Search and first load both go through the grid's statement, so a search replaces the
 * rows shown.
 */
#include "FeeStandardList.h"
#include "core/Text.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFeeStandardList::TFeeStandardList(const QString &caption, FeeStandardStore::Kind kind, const QList<ListColumn> &columns,
                                   const QString &exportName, QWidget *parent)
    : TListWindow(parent), m_kind(kind), m_table(FeeStandardStore::table(kind))
{
    setWindowTitle(caption);
    addStandardTools();

    QHBoxLayout *s = searchLayout();
    s->addWidget(new QLabel(QStringLiteral("项目名称"), this));
    e_search = new QLineEdit(this);
    s->addWidget(e_search);
    sb_find = new QPushButton(QStringLiteral("查找"), this);
    s->addWidget(sb_find);
    s->addStretch();
    connect(sb_find, &QPushButton::clicked, this, &TFeeStandardList::search);
    connect(e_search, &QLineEdit::returnPressed, this, &TFeeStandardList::search);

    // Each cols.last() line adjusts the column appended just before it, so the order of these
    // lines matters. The hidden id column stays in the grid's data, and the caller's own columns
    // follow the price.
    QList<ListColumn> cols;
    cols << listColumn("id", u"ID", 40);
    cols.last().visible = false;
    cols << listColumn("name", u"项目", 160);
    cols.last().footer = {FooterKind::Text, QStringLiteral("合计：")};
    cols << listColumn("price", u"金额（元）", 90);
    cols.last().align = Qt::AlignRight | Qt::AlignVCenter;
    cols.last().footer = {FooterKind::Count, {}};
    cols << columns;
    grid()->setColumns(cols);

    setExportName(exportName);
    // The question names the item, so the operator sees which one goes.
    setDelete(namingQuestion(QStringLiteral("项目"), QStringLiteral("name")),
              [kind](qint64 id) { return FeeStandardStore::remove(kind, id); });
    // Watches the same table the statement reads, so another kind's table needs no reload here.
    watchTable(m_table);
    grid()->setStatement(QStringLiteral("select * from %1").arg(m_table));
}

void TFeeStandardList::search()
{
    // Starts from the plain select; with blank text no condition is added and all rows return. The
    // typed text travels as a parameter beside the SQL.
    SqlFilter f(QStringLiteral("select * from %1").arg(m_table));
    const QString text = Text::trim(e_search->text());
    if (!text.isEmpty())
        f.addContains(QStringLiteral("name"), text);
    grid()->setStatement(f.sql(), f.params());
}
