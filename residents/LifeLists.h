#pragma once
// The parts the lists of leaves and of former residents share: the search
// row (a resident's name, a date range, the button "查询") and the name
// condition of its search.
#include <QList>
#include <QPair>
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class SqlFilter;

namespace LifeLists {

// The "老人姓名" field of a search row.
QLineEdit *nameField(QWidget *parent);

// Fills a search row: each field after its label, in the order given, then
// the button "查询", which it hands back, and the rest of the row empty.
QPushButton *searchRow(QHBoxLayout *row, const QList<QPair<QString, QWidget *>> &fields, QWidget *parent);

// The name condition: the column contains the trimmed name, when one is typed.
void addName(SqlFilter &filter, const QString &column, const QLineEdit *name);

} // namespace LifeLists
