#include "Combos.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QSqlQuery>

namespace Combos {
void fillFromQuery(QComboBox *box, const QString &sql, const SqlParams &params)
{
    const QSignalBlocker block(box);
    box->clear();
    QSqlQuery q = DM.exec(sql, params);
    while (q.next())
        box->addItem(q.value(1).toString(), q.value(0));
    box->setCurrentIndex(-1);
}

void fillFromDictionary(QComboBox *box, const QString &category, bool withIds)
{
    const QString sql = QStringLiteral("select id,name from dict_comm where cat_code=:cat order by ordernum,id");
    fillFromQuery(box, sql, {{QStringLiteral(":cat"), category}});
    if (!withIds)
        for (int i = 0; i < box->count(); ++i)
            box->setItemData(i, box->itemText(i));
}

void fillCodes(QComboBox *box, const QStringList &texts)
{
    const QSignalBlocker block(box);
    box->clear();
    for (int i = 0; i < texts.size(); ++i)
        box->addItem(texts.at(i), i);
    box->setCurrentIndex(-1);
}

void selectId(QComboBox *box, const QVariant &id)
{
    int found = -1;
    if (id.isValid() && !id.isNull()) {
        for (int i = 0; i < box->count(); ++i) {
            const QVariant d = box->itemData(i);
            if (d == id || (d.canConvert<qlonglong>() && id.canConvert<qlonglong>() && d.toString() == id.toString())) {
                found = i;
                break;
            }
        }
    }
    box->setCurrentIndex(found);
}

qint64 chosenId(const QComboBox *box)
{
    if (box->currentIndex() < 0)
        return 0;
    return box->currentData().toLongLong();
}

namespace {
class ChoiceOnlyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        if (t.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // Editing keys (Tab, Enter, Esc, Backspace) keep working; printable text is dropped.
        return !(t.size() == 1 && (t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7f));
    }
};
}

void choiceOnly(QComboBox *box)
{
    box->setEditable(false);
    box->installEventFilter(new ChoiceOnlyFilter(box));
}
}
