#pragma once
#include <QString>
#include <QVariant>

class QComboBox;
class QGridLayout;
class QWidget;

namespace Layout {
// A number typed as text goes to the database as that text, for the engine to
// convert; an empty field is stored as no value.
QVariant numberOrNull(const QString &typed);
// Selects the item that carries the id (none when no item does).
void selectById(QComboBox *box, qint64 id);
// The id carried by the chosen item, 0 for none.
qint64 chosenId(const QComboBox *box);
// Puts a labelled field into a grid of label and field pairs: pair `col` of row `row`.
void putLabelled(QGridLayout *grid, int row, int col, const QString &label, QWidget *field);
}
