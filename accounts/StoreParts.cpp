#include "StoreParts.h"
#include "codes/StoreCodes.h"
#include "ui/Combos.h"
#include "ui/EntryDialog.h"
#include "ui/ListGrid.h"
#include "ui/WindowPlace.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString StoreText::number(const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return {};
    return StoreQuantity::fromSql(stored).toString();
}

QString StoreText::money(Money m) { return StoreQuantity::fromHundredths(m.fen()).toString(); }

void StoreText::fillNames(QComboBox *box, const QString &category, bool typing)
{
    box->setEditable(typing);
    Combos::fillFromDictionary(box, category, false);
    box->setCurrentIndex(-1);
    if (typing)
        box->setEditText(QString());
}

TStoreDetail::TStoreDetail(const QString &caption, const ListGrid &grid, int row, const QList<Pair> &pairs,
                           QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *main = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    main->addLayout(form);
    int r = 0;
    for (const Pair &p : pairs) {
        form->addWidget(new QLabel(p.label, this), r, 0, Qt::AlignRight);
        const int c = grid.columnOf(p.field);
        QString text = c >= 0 ? grid.text(row, c) : grid.value(row, p.field).toString();
        auto *value = new QLabel(text + p.after, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(200);
        form->addWidget(value, r, 1);
        m_values.append({p.label, value});
        ++r;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sb_ok = new QPushButton(QStringLiteral("确定"), this));
    main->addLayout(buttons);
    connect(sb_ok, &QPushButton::clicked, this, &QDialog::accept);
    setDialogFrame(this);
    placeOver(this, parent);
}

QString TStoreDetail::shown(const QString &label) const
{
    for (const auto &v : m_values)
        if (v.first == label)
            return v.second->text();
    return {};
}
