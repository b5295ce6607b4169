#pragma once
// What the store's windows share: the detail window that shows one row as
// label pairs, the number form of quantities and amounts, and the lists of
// dictionary names the store keeps by name.
#include "core/Money.h"
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QComboBox;
class QLabel;
class QPushButton;
class ListGrid;

namespace StoreText {
// A stored quantity or amount in its shortest form with at most two
// decimals ("15", "12.4", "0.05"); empty for NULL.
QString number(const QVariant &stored);
// An amount in its shortest form ("80", "37.2").
QString money(Money m);
// Fills a drop-down with the item names of a dictionary category, in their
// order, none chosen; `typing` lets the operator type a name of his own.
void fillNames(QComboBox *box, const QString &category, bool typing = false);
}

// The detail window of a store list ("入库记录", "出库记录", "库存记录"):
// the current row's fields as label pairs and 确定, which closes it.
class TStoreDetail : public QDialog
{
    Q_OBJECT
public:
    // Each pair: the label ("物资名称:") and the field of the row shown after
    // it, optionally followed by a unit ("元").
    struct Pair
    {
        QString label;
        QString field;
        QString after;
    };
    TStoreDetail(const QString &caption, const ListGrid &grid, int row, const QList<Pair> &pairs,
                 QWidget *parent = nullptr);
    // The text shown after a label.
    QString shown(const QString &label) const;
    QPushButton *sb_ok = nullptr;

private:
    QList<QPair<QString, QLabel *>> m_values;
};
