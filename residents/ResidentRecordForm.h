#pragma once
// The form helpers the resident record's pages share: a combo with its
// items, and a right-aligned label beside its field in a grid.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QStringList>

namespace RecordForm {
inline const QString kDate = QStringLiteral("yyyy-MM-dd");

inline QComboBox *combo(QWidget *parent, const QStringList &items, bool editable, const QString &initial = QString())
{
    auto *c = new QComboBox(parent);
    c->setEditable(editable);
    c->addItems(items);
    c->setCurrentIndex(items.indexOf(initial));
    if (editable && initial.isEmpty())
        c->setEditText(QString());
    return c;
}

inline void put(QGridLayout *g, int row, int col, const QString &label, QWidget *w, int span = 1)
{
    auto *l = new QLabel(label);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(l, row, col * 2);
    g->addWidget(w, row, col * 2 + 1, 1, span);
}
} // namespace RecordForm
