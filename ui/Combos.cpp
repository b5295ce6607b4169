/*
 * Fills combo boxes with a text and an id per entry, and maps between the chosen entry and its id.
 * The fillers replace the old entries and leave none chosen, with the box's signals blocked, so a
 * stored value is selected with selectId after filling. Item data is the common key: selectId
 * searches it and chosenId reads it.
 */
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
    // Adding to an empty box makes its first entry current, so that choice is taken back here.
    box->setCurrentIndex(-1);
}

void fillFromDictionary(QComboBox *box, const QString &category, bool withIds)
{
    const QString sql = QStringLiteral("select id,name from dict_comm where cat_code=:cat order by ordernum,id");
    fillFromQuery(box, sql, {{QStringLiteral(":cat"), category}});
    // The name overwrites the id as item data, so selectId on such a box has to be given a name.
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
            // Comparing as text lets a number match the same number held as a string: 12 finds
            // "12" but not "012".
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
    // An item whose id is 0, such as the first of fillCodes, also gives 0; currentIndex tells it
    // from no choice.
    if (box->currentIndex() < 0)
        return 0;
    return box->currentData().toLongLong();
}

namespace {
class ChoiceOnlyFilter : public QObject
{
public:
    ChoiceOnlyFilter(QComboBox *box, bool backspaceClears) : QObject(box), m_box(box), m_clears(backspaceClears) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // Tested first, because the checks below would let these keys through.
        if (m_clears && (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)) {
            m_box->setCurrentIndex(-1);
            return true;
        }
        const QString t = k->text();
        if (t.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // Editing keys (Tab, Enter, Esc, Backspace) keep working; printable text is dropped.
        return !(t.size() == 1 && (t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7f));
    }

private:
    QComboBox *m_box;
    bool m_clears;
};
}

void choiceOnly(QComboBox *box, bool backspaceClears)
{
    box->setEditable(false);
    box->installEventFilter(new ChoiceOnlyFilter(box, backspaceClears));
}
}
