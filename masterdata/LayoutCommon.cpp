/*
 * Each pair takes two grid columns: pair 1 has its label in column 2 and its field in column 3.
 */
#include "LayoutCommon.h"
#include <QGridLayout>
#include <QLabel>

namespace Layout {
void putLabelled(QGridLayout *grid, int row, int col, const QString &label, QWidget *field)
{
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, col * 2);
    grid->addWidget(field, row, col * 2 + 1);
}
}
