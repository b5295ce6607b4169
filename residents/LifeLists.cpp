/*
 * Builds a shared search row and turns its name field into a filter condition; the caller connects
 * the returned button and runs the query itself.
 */
#include "LifeLists.h"
#include "core/Text.h"
#include "ui/SearchPanel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace LifeLists {

QLineEdit *nameField(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaximumWidth(100);
    return e;
}

QPushButton *searchRow(QHBoxLayout *row, const QList<QPair<QString, QWidget *>> &fields, QWidget *parent)
{
    for (const auto &[label, field] : fields) {
        row->addWidget(new QLabel(label, parent));
        row->addWidget(field);
    }
    auto *query = new QPushButton(QStringLiteral("查询"), parent);
    row->addWidget(query);
    row->addStretch(1);
    return query;
}

void addName(SqlFilter &filter, const QString &column, const QLineEdit *name)
{
    // A name of blanks only trims to empty and adds no condition, so the search then covers all
    // names.
    const QString text = Text::trim(name->text());
    if (!text.isEmpty())
        filter.addContains(column, text, QStringLiteral("老人姓名"));
}

} // namespace LifeLists
