#include "LayoutCommon.h"
#include <QLabel>
#include <QGridLayout>
#include "core/Text.h"
#include <QComboBox>

namespace Layout {

QVariant numberOrNull(const QString &typed)
{
    const QString t = Text::trim(typed);
    if (t.isEmpty())
        return QVariant();
    return t;
}

void selectById(QComboBox *box, qint64 id)
{
    box->setCurrentIndex(id > 0 ? box->findData(QVariant::fromValue<qlonglong>(id)) : -1);
}

qint64 chosenId(const QComboBox *box)
{
    return box->currentIndex() >= 0 ? box->currentData().toLongLong() : 0;
}


void putLabelled(QGridLayout *grid, int row, int col, const QString &label, QWidget *field)
{
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, col * 2);
    grid->addWidget(field, row, col * 2 + 1);
}
}
