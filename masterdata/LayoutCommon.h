#pragma once
#include <QString>

class QGridLayout;
class QWidget;

namespace Layout {
// Puts a labelled field into a grid of label and field pairs: pair `col` of row `row`.
void putLabelled(QGridLayout *grid, int row, int col, const QString &label, QWidget *field);
}
