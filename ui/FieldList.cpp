/*
 * Builds a form from field descriptions and carries values between its widgets and a table row.
 * Everything leaving a widget passes through convert(), which yields either a column value or a
 * failure message: read() runs it over the fields in order and stops at the first message, value()
 * runs it for one column and ignores the message. In the other direction load() fetches the row
 * and hands it to show(), whose cases mirror those of convert(), so a new kind needs a case in
 * both. The two sides also share m_keptIds: show() fills it, convert() falls back on it, and both
 * show() and clear() empty it first so that no id passes from one row to the next.
 */
#include "FieldList.h"
#include "ChnCalendar.h"
#include "EntryDialog.h"
#include "OptionalDateEdit.h"
#include "DateWin.h"
#include "Combos.h"
#include "core/Messages.h"
#include "core/Money.h"
#include "core/Text.h"
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <cmath>

namespace {
// Upper limits for a field whose min and max are both 0. convert() and rangeMessage() both use
// them, so the range a message states is the one that was checked.
constexpr double kDefaultIntMax = 999999999;
constexpr double kDefaultRealMax = 1e12;

// Yields an empty text for a null widget or one of another type, which convert() then treats like
// a field left empty.
QString widgetText(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return Text::trim(e->text());
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return Text::trim(c->currentText());
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return Text::trim(t->toPlainText());
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return Text::trim(t->toPlainText());
    return {};
}

void setWidgetText(QWidget *w, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // A text that is not in the list deselects a fixed combo (index -1), while an editable one
        // shows it as if it had been typed.
        const int i = c->findText(text);
        if (i >= 0 || !c->isEditable())
            c->setCurrentIndex(i);
        else
            c->setEditText(text);
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        t->setPlainText(text);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setPlainText(text);
}

QDateTime widgetDate(const QWidget *w)
{
    if (auto *c = qobject_cast<const TChnCalendar *>(w))
        return c->DateTime();
    if (auto *d = qobject_cast<const QDateTimeEdit *>(w)) {
        // An edit that shows its special value text at its minimum shows no date.
        if (!d->specialValueText().isEmpty() && d->dateTime() == d->minimumDateTime())
            return {};
        return d->dateTime();
    }
    return {};
}

void setWidgetDate(QWidget *w, const QDateTime &dt)
{
    if (auto *c = qobject_cast<TChnCalendar *>(w))
        c->setDateTime(dt);
    else if (auto *d = qobject_cast<QDateTimeEdit *>(w))
        d->setDateTime(dt);
}

QString number(double v)
{
    // Whole numbers lose their decimals in range messages: 200 gives "200", 0.5 gives "0.50".
    return QString::number(v, 'f', v == std::floor(v) ? 0 : 2);
}

// A plain decimal text: optional '-', digits, at most one '.'; no exponent,
// no separators, no "inf"/"nan" (QString::toDouble would take all of those).
bool plainDecimal(const QString &t, bool allowMinus, bool allowPoint)
{
    // Digits are counted so that "", "-" and "." fail although none of their characters is
    // refused; ".5" and "5." pass. Without allowMinus a leading '-' reaches the loop and fails
    // there.
    int i = 0, digits = 0;
    bool point = false;
    if (allowMinus && t.startsWith(QLatin1Char('-')))
        i = 1;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (Text::isDigit(c))
            ++digits;
        else if (c == QLatin1Char('.') && allowPoint && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}
}

QString fieldText(const QWidget *field)
{
    // The widget's type decides here, not the field's kind, so a DateTime field also gives its day
    // only.
    if (qobject_cast<const TChnCalendar *>(field) || qobject_cast<const QDateTimeEdit *>(field)) {
        const QDateTime dt = widgetDate(field);
        return dt.isValid() ? dt.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    return widgetText(field);
}

void revealField(QWidget *field)
{
    // A tab widget keeps its pages in a stacked widget: turn each page that holds the field to the front.
    for (QWidget *w = field; w && w->parentWidget(); w = w->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (stack->indexOf(w) >= 0) {
                // Going through the tab widget moves its tab bar along with the page. The walk
                // continues up to the window, so nested tabs are turned at every level.
                if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                    tabs->setCurrentWidget(w);
                else
                    stack->setCurrentWidget(w);
            }
}

FieldList &FieldList::add(const EntryField &field)
{
    // Appending may move the stored fields, so a pointer obtained from field() must not be kept
    // across a later add().
    m_fields.append(field);
    return *this;
}

// The returned grid has no layout parent yet; the caller places it in a dialog or page. The labels
// made here belong to `owner`.
QGridLayout *FieldList::form(QWidget *owner, int columns, const QList<QWidget *> &shown) const
{
    QList<const EntryField *> laid;
    if (shown.isEmpty()) {
        for (const EntryField &f : m_fields)
            if (f.widget)
                laid << &f;
    } else {
        // The outer loop runs over `shown`, which gives the form its order; a widget that no field
        // names is left out.
        for (const QWidget *w : shown)
            for (const EntryField &f : m_fields)
                if (f.widget == w) {
                    laid << &f;
                    break;
                }
    }
    columns = qMax(1, columns);
    // One column of fields is three grid columns: the label, the widget, and
    // its unit or the widget beside it. Side by side, each column is a label
    // and a cell holding the widget with its unit: the cells share the width
    // evenly, and the fields of a column end at one edge.
    const bool single = columns == 1;
    // With two columns of fields the grid has 4 columns: labels at 0 and 2, cells at 1 and 3.
    const int width = single ? 3 : 2 * columns;
    auto *grid = new QGridLayout;
    int row = 0, col = 0;
    for (const EntryField *f : laid) {
        if (auto *e = qobject_cast<QLineEdit *>(f->widget)) {
            // The minus key is let through under the same condition (a range below 0) under which
            // convert() accepts a minus sign.
            NumberKeys::Extras extras = f->min < 0 ? NumberKeys::Minus : NumberKeys::Digits;
            if (f->kind == FieldKind::Money || f->kind == FieldKind::Real)
                NumberKeys::install(e, extras | NumberKeys::Point);
            else if (f->kind == FieldKind::Int)
                NumberKeys::install(e, extras);
        }
        const QString text = f->caption.isEmpty() ? f->label : f->caption;
        const bool ownRow = f->wide || text.isEmpty();
        // A field with its own row first closes a row already begun. With two columns and the
        // fields A, B (wide), C, A stands alone on row 0, B fills row 1 and C starts row 2.
        if (ownRow && col > 0) {
            ++row;
            col = 0;
        }
        if (text.isEmpty()) {
            grid->addWidget(f->widget, row++, 0, 1, width);
            continue;
        }
        // A widget beside the field takes the place of the unit; when both are given, the unit is
        // not shown.
        QWidget *after = f->beside;
        if (!after && !f->unit.isEmpty())
            after = new QLabel(f->unit, owner);
        const bool tall = qobject_cast<QPlainTextEdit *>(f->widget) || qobject_cast<QTextEdit *>(f->widget);
        const int at = (single ? 3 : 2) * col;
        grid->addWidget(new QLabel(text, owner), row, at, tall ? Qt::AlignTop : Qt::Alignment());
        if (single) {
            grid->addWidget(f->widget, row, 1);
            if (after)
                grid->addWidget(after, row, 2);
        } else {
            // A wide field covers everything right of its label: 3 of the 4 grid columns when two
            // fields stand side by side.
            const int span = ownRow ? width - 1 : 1;
            if (after) {
                auto *cell = new QHBoxLayout;
                cell->addWidget(f->widget, 1);
                cell->addWidget(after);
                grid->addLayout(cell, row, at + 1, 1, span);
            } else {
                grid->addWidget(f->widget, row, at + 1, 1, span);
            }
        }
        if (ownRow || ++col == columns) {
            ++row;
            col = 0;
        }
    }
    // Only the cell columns (1, 3, ...) stretch, so labels keep their natural width.
    if (!single)
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(2 * c + 1, 1);
    return grid;
}

const EntryField *FieldList::field(const QString &column) const
{
    for (const EntryField &f : m_fields)
        if (f.column == column)
            return &f;
    return nullptr;
}

QString FieldList::rangeMessage(const EntryField &f)
{
    const bool any = f.min == 0 && f.max == 0;
    switch (f.kind) {
    case FieldKind::Int:
        return QStringLiteral("%1须为%2到%3之间的整数").arg(f.label, number(any ? 0 : f.min), number(any ? kDefaultIntMax : f.max));
    case FieldKind::Money:
        return QStringLiteral("%1须为%2到%3之间的金额（最多两位小数）")
            .arg(f.label, number(any ? 0 : f.min), number(any ? double(Money::MaxFen) / 100 : f.max));
    default:
        return QStringLiteral("%1须为%2到%3之间的数字").arg(f.label, number(any ? 0 : f.min), number(any ? kDefaultRealMax : f.max));
    }
}

// Returning f.required serves two cases at once: for a required field it is the failure message,
// for an optional one it is empty and means success with the NULL set at the start. A branch for
// an empty field must therefore return before it writes *out.
QString FieldList::convert(const EntryField &f, QVariant *out) const
{
    *out = QVariant();
    const bool any = f.min == 0 && f.max == 0;
    switch (f.kind) {
    case FieldKind::Text:
        *out = widgetText(f.widget);
        // The text is already in *out when the checks run, so value() receives it even when they
        // fail.
        if (f.required.size() && out->toString().isEmpty())
            return f.required;
        return Text::typedTextProblem(f.label, out->toString());
    case FieldKind::Int: {
        const QString t = widgetText(f.widget);
        if (t.isEmpty())
            return f.required;
        const double lo = any ? 0 : f.min, hi = any ? kDefaultIntMax : f.max;
        // Eighteen characters always fit a qint64, so toLongLong() cannot overflow below; longer
        // texts get the range message.
        if (!plainDecimal(t, lo < 0, false) || t.size() > 18)
            return rangeMessage(f);
        const qint64 v = t.toLongLong();
        if (v < lo || v > hi)
            return rangeMessage(f);
        *out = v;
        return {};
    }
    case FieldKind::Real: {
        const QString t = widgetText(f.widget);
        if (t.isEmpty())
            return f.required;
        const double lo = any ? 0 : f.min, hi = any ? kDefaultRealMax : f.max;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!plainDecimal(t, lo < 0, true) || !ok || !std::isfinite(v) || v < lo || v > hi)
            return rangeMessage(f);
        *out = v;
        return {};
    }
    case FieldKind::Money: {
        const QString t = widgetText(f.widget);
        if (t.isEmpty())
            return f.required;
        const auto m = Money::parse(t);
        // The limits are compared in whole fen, and rounding matters: 0.29 * 100 comes out just
        // below 29 as a double, so truncating would make the limit 28.
        const qint64 lo = qint64(std::llround((any ? 0 : f.min) * 100));
        const qint64 hi = any ? Money::MaxFen : qint64(std::llround(f.max * 100));
        if (!m || m->fen() < lo || m->fen() > hi)
            return rangeMessage(f);
        *out = m->toSql();
        return {};
    }
    case FieldKind::Date:
    case FieldKind::OptionalDate:
    case FieldKind::DateTime: {
        const QDateTime dt = widgetDate(f.widget);
        if (!dt.isValid())
            return f.required;
        *out = f.kind == FieldKind::DateTime ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                             : dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return {};
    }
    case FieldKind::ComboId: {
        auto *c = qobject_cast<QComboBox *>(f.widget);
        if (c && c->currentIndex() >= 0) {
            *out = c->currentData();
            return {};
        }
        // Keeps a stored id the combo does not offer: if the row holds 7 and no item has it,
        // show() remembers 7 and an untouched combo gives 7 back, even for a required field.
        // Choosing an item takes the branch above, and a typed text ends this fallback.
        if (c && m_keptIds.contains(f.column) && Text::trim(c->currentText()).isEmpty()) {
            *out = m_keptIds.value(f.column);
            return {};
        }
        return f.required;
    }
    case FieldKind::ComboText: {
        auto *c = qobject_cast<QComboBox *>(f.widget);
        // Only an item of the list counts; a typed text that names none is no choice.
        const int i = c ? c->findText(Text::trim(c->currentText()), Qt::MatchExactly) : -1;
        // Nothing chosen passes as NULL only when the field is optional and its text is empty. A
        // typed text that names no item fails even in an optional field, with the list message,
        // since it would otherwise be dropped silently.
        if (i < 0)
            return f.required.isEmpty() && c && Text::trim(c->currentText()).isEmpty()
                       ? QString()
                       : (f.required.isEmpty() ? QStringLiteral("请从列表中选择%1").arg(f.label) : f.required);
        *out = c->itemText(i);
        return {};
    }
    case FieldKind::ComboIndex: {
        auto *c = qobject_cast<QComboBox *>(f.widget);
        // The item is looked up by its text, then stored as its data if it carries any, else as
        // its position. show() applies the same rule when it searches for the stored value.
        const int i = c ? c->findText(Text::trim(c->currentText()), Qt::MatchExactly) : -1;
        if (i < 0)
            return f.required;
        *out = c->itemData(i).isValid() ? c->itemData(i) : QVariant(i);
        return {};
    }
    case FieldKind::Check: {
        auto *c = qobject_cast<QCheckBox *>(f.widget);
        *out = (c && c->isChecked()) ? 1 : 0;
        return {};
    }
    }
    return {};
}

bool FieldList::read(ColumnValues *out) const
{
    // After a failure *out still holds the fields before the failing one, so callers may use it
    // only when the result is true.
    out->clear();
    for (const EntryField &f : m_fields) {
        if (f.column.isEmpty())
            continue;
        QVariant v;
        const QString failure = convert(f, &v);
        if (!failure.isEmpty()) {
            Msg::info(failure, f.widget ? f.widget->window() : nullptr);
            if (f.widget) {
                revealField(f.widget);
                f.widget->setFocus(Qt::OtherFocusReason);
                // The refused text is selected, so typing replaces it.
                if (auto *e = qobject_cast<QLineEdit *>(f.widget))
                    e->selectAll();
            }
            return false;
        }
        // A field that is not saved has still been checked by now; it is only left out of the
        // values.
        if (f.saved)
            out->append({f.column, v});
    }
    return true;
}

QVariant FieldList::value(const QString &column) const
{
    const EntryField *f = field(column);
    if (!f)
        return {};
    QVariant v;
    // The message is dropped, so a field that fails its range simply yields NULL, and no dialog
    // appears.
    convert(*f, &v);
    return v;
}

void FieldList::show(const QSqlRecord &r)
{
    m_keptIds.clear();
    for (const EntryField &f : m_fields) {
        // A record may hold just some of the columns; the widgets of the others keep what they
        // show.
        if (!f.widget || r.indexOf(f.column) < 0)
            continue;
        const QVariant v = r.value(f.column);
        switch (f.kind) {
        case FieldKind::Text:
            setWidgetText(f.widget, v.toString());
            break;
        case FieldKind::Int:
        case FieldKind::Real:
            // NULL becomes an empty field rather than a 0, so saving an optional field unchanged
            // writes NULL again.
            setWidgetText(f.widget, v.isNull() ? QString() : v.toString());
            break;
        case FieldKind::Money:
            setWidgetText(f.widget, v.isNull() ? QString() : Money::fromSql(v).toShortString());
            break;
        case FieldKind::OptionalDate:
            // An absent or unreadable date is passed on as an invalid QDate, unlike the Date case
            // below, which leaves the widget alone.
            if (auto *d = qobject_cast<TOptionalDateEdit *>(f.widget))
                d->setOptionalDate(QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd")));
            break;
        case FieldKind::Date:
        case FieldKind::DateTime: {
            // Text after the seconds is cut off. A value with a day only, such as "2024-03-05",
            // fails this format and is read again below as that day at 00:00; if both fail, the
            // edit keeps its date.
            QDateTime dt = QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            if (dt.isValid())
                setWidgetDate(f.widget, dt);
            break;
        }
        case FieldKind::ComboId:
            if (auto *c = qobject_cast<QComboBox *>(f.widget)) {
                Combos::selectId(c, v);
                if (c->currentIndex() < 0 && !v.isNull())
                    m_keptIds.insert(f.column, v);
            }
            break;
        case FieldKind::ComboText:
            setWidgetText(f.widget, v.toString());
            break;
        case FieldKind::ComboIndex:
            if (auto *c = qobject_cast<QComboBox *>(f.widget)) {
                int found = -1;
                // Values are compared as text, so a stored 2 matches the position 2 or item data
                // "2". NULL skips the loop and leaves the combo without a choice; if several items
                // match, the last one wins.
                for (int i = 0; i < c->count() && !v.isNull(); ++i)
                    if ((c->itemData(i).isValid() ? c->itemData(i) : QVariant(i)).toString() == v.toString())
                        found = i;
                c->setCurrentIndex(found);
            }
            break;
        case FieldKind::Check:
            if (auto *c = qobject_cast<QCheckBox *>(f.widget))
                c->setChecked(v.toInt() != 0);
            break;
        }
    }
}

bool FieldList::load(qint64 id)
{
    // Fields that are never saved are fetched too, because they are still shown.
    QStringList cols;
    for (const EntryField &f : m_fields)
        if (!f.column.isEmpty())
            cols << f.column;
    const QSqlRecord r = RecordStore::load(m_table, cols, id, m_idColumn);
    // When the row is gone the widgets and the kept ids stay as they were.
    if (r.isEmpty())
        return false;
    show(r);
    return true;
}

void FieldList::clear()
{
    m_keptIds.clear();
    for (const EntryField &f : m_fields) {
        if (!f.widget || f.column.isEmpty())
            continue;
        // The widget's type is tested before the kind, so a Text field on an editable combo loses
        // both its choice and its typed text.
        if (auto *c = qobject_cast<QComboBox *>(f.widget)) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(QString());
        } else if (auto *c = qobject_cast<QCheckBox *>(f.widget))
            c->setChecked(false);
        else if (auto *d = qobject_cast<TOptionalDateEdit *>(f.widget))
            d->clearDate();
        else if (f.kind == FieldKind::Date || f.kind == FieldKind::DateTime)
            continue; // a date edit keeps the day it shows (today, as a rule)
        else
            setWidgetText(f.widget, QString());
    }
}

void FieldList::setReadOnly(bool on)
{
    for (const EntryField &f : m_fields) {
        if (!f.widget || f.column.isEmpty())
            continue;
        // Text widgets turn read-only instead of disabled, so their content can still be selected
        // and scrolled; combos, check boxes and date edits are disabled. A widget beside a field
        // is not touched here.
        if (auto *e = qobject_cast<QLineEdit *>(f.widget))
            e->setReadOnly(on);
        else if (auto *t = qobject_cast<QPlainTextEdit *>(f.widget))
            t->setReadOnly(on);
        else if (auto *t = qobject_cast<QTextEdit *>(f.widget))
            t->setReadOnly(on);
        else
            f.widget->setEnabled(!on);
    }
}
