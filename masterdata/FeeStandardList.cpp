#include "FeeStandardList.h"
#include "core/Messages.h"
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
    watchTable(m_table);
    grid()->setStatement(QStringLiteral("select * from %1").arg(m_table));
}

qint64 TFeeStandardList::currentId() const
{
    const int row = grid()->currentRow();
    return row >= 0 ? grid()->value(row, QStringLiteral("id")).toLongLong() : 0;
}

void TFeeStandardList::search()
{
    SqlFilter f(QStringLiteral("select * from %1").arg(m_table));
    const QString text = Text::trim(e_search->text());
    if (!text.isEmpty())
        f.addContains(QStringLiteral("name"), text);
    grid()->setStatement(f.sql(), f.params());
}

void TFeeStandardList::deleteRecord()
{
    const qint64 id = currentId();
    // The question names the item, so the operator sees which one goes.
    if (id <= 0
        || !Msg::ask(QStringLiteral("确定要删除此记录么?\n项目：%1")
                         .arg(grid()->value(grid()->currentRow(), QStringLiteral("name")).toString()),
                     this))
        return;
    if (const StoreResult r = FeeStandardStore::remove(m_kind, id))
        setResult(QStringLiteral("删除成功"));
    else
        Msg::info(r.message(), this);
    grid()->reload();
}
