/*
 * Lets the operator pick a range of days and builds the SQL conditions of a search. DateRangeBox
 * fills its two pickers from a preset, and SqlFilter reads them unless the chosen item means no
 * limit. Each SqlFilter method that adds a condition stores its text and its bound values
 * together, and sql() joins the texts onto the base statement. Values travel as parameters, while
 * column names go into the SQL as given, so they must come from code and not from typed text.
 */
#include "SearchPanel.h"
#include "core/Clock.h"
#include "core/Text.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}

DateRangeBox::DateRangeBox(Last last, const QString &startText, bool withOther, QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_combo = new QComboBox(this);
    QStringList items{QStringLiteral("本日"), QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本年")};
    switch (last) {
    case Unlimited:
        items << QStringLiteral("不限");
        break;
    case All:
        items << QStringLiteral("全部");
        break;
    case Period:
        items << QStringLiteral("时间段");
        break;
    }
    if (withOther)
        items << QStringLiteral("其他");
    m_combo->addItems(items);
    const QDate today = Clock::today();
    m_from = new QDateEdit(today, this);
    m_to = new QDateEdit(today, this);
    for (QDateEdit *e : {m_from, m_to}) {
        e->setDisplayFormat(kDateFormat);
        e->setCalendarPopup(true);
    }
    m_toLabel = new QLabel(QStringLiteral("到"), this);
    lay->addWidget(m_combo);
    lay->addWidget(m_from);
    lay->addWidget(m_toLabel);
    lay->addWidget(m_to);
    // The start text is shown without moving the pickers off today.
    m_combo->setCurrentIndex(std::max(0, int(m_combo->findText(startText))));
    // Only the operator's own choice arrives here; choose() sets the index in code and therefore
    // applies the preset itself.
    connect(m_combo, &QComboBox::activated, this, [this](int i) { applyPreset(m_combo->itemText(i)); });
}

std::optional<QPair<QDate, QDate>> DateRangeBox::presetRange(const QString &item, const QDate &today)
{
    if (item == QStringLiteral("本日"))
        return QPair<QDate, QDate>(today, today);
    if (item == QStringLiteral("本周")) {
        // On Wednesday 15 May 2024 the day number is 3, so this goes back 2 days to the 13th and
        // the week ends on Sunday the 19th.
        const QDate monday = today.addDays(1 - today.dayOfWeek()); // Qt: Monday 1 .. Sunday 7
        return QPair<QDate, QDate>(monday, monday.addDays(6));
    }
    if (item == QStringLiteral("本月")) {
        const QDate first(today.year(), today.month(), 1);
        return QPair<QDate, QDate>(first, QDate(today.year(), today.month(), today.daysInMonth()));
    }
    if (item == QStringLiteral("本年"))
        return QPair<QDate, QDate>(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
    // The remaining items carry no dates of their own, so applyPreset leaves the pickers as they
    // stand.
    return std::nullopt;
}

void DateRangeBox::applyPreset(const QString &item)
{
    if (const auto r = presetRange(item, Clock::today()))
        setRange(r->first, r->second);
}

void DateRangeBox::choose(const QString &item)
{
    const int i = m_combo->findText(item);
    // An item this box was not built with changes neither the combo nor the dates.
    if (i < 0)
        return;
    m_combo->setCurrentIndex(i);
    applyPreset(item);
}

QString DateRangeBox::presetText() const { return m_combo->currentText(); }

bool DateRangeBox::unrestricted() const
{
    // Decided by the item's text alone; the pickers still hold dates then, but addDateRange
    // ignores them.
    const QString t = Text::trim(m_combo->currentText());
    return t == QStringLiteral("不限") || t == QStringLiteral("全部");
}

QDate DateRangeBox::from() const { return m_from->date(); }
QDate DateRangeBox::to() const { return m_to->date(); }

void DateRangeBox::setRange(const QDate &from, const QDate &to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

// ---------------------------------------------------------------------------

SqlFilter::SqlFilter(const QString &base, Base kind) : m_base(base), m_kind(kind) {}

// A fresh name for each value lets one column be limited twice, as a date range does.
QString SqlFilter::nextParam() { return QStringLiteral(":f%1").arg(++m_counter); }

void SqlFilter::add(const QString &condition, const SqlParams &params)
{
    // sql() joins conditions with "and" and adds no brackets, so a condition containing "or" must
    // bring its own.
    m_conditions << condition;
    m_params << params;
}

void SqlFilter::addEquals(const QString &column, const QVariant &value)
{
    // A null value finds no rows, since in SQL nothing equals NULL.
    const QString p = nextParam();
    add(column + QStringLiteral("=") + p, {{p, value}});
}

namespace {
// The search line of the active window that holds `text`: where the operator
// is sent to mend it.
void focusFieldHolding(const QString &text)
{
    // A modal dialog comes first, as it is the one window that accepts input while open.
    QWidget *top = QApplication::activeModalWidget();
    if (!top)
        top = QApplication::activeWindow();
    if (!top)
        return;
    for (QLineEdit *e : top->findChildren<QLineEdit *>()) {
        // The caller may have trimmed the text before searching, so the field matches either way.
        // If two fields hold the same text, the first one found gets the focus.
        if (Text::trim(e->text()) == text || e->text() == text) {
            e->setFocus(Qt::OtherFocusReason);
            e->selectAll();
            return;
        }
    }
}
}

void SqlFilter::addContains(const QString &column, const QString &text, const QString &label)
{
    const QString problem =
        Text::typedTextProblem(label.isEmpty() ? QStringLiteral("查询条件") : label, text, Text::MaxSearchChars);
    // Checked before a parameter is taken, so a refused text leaves the filter unchanged. The
    // focus moves before the throw, while the field still holds the text.
    if (!problem.isEmpty()) {
        focusFieldHolding(text);
        throw SaveRefused(problem, label);
    }
    const QString p = nextParam();
    // SQLite's like has no escape character by default; the clause names the backslash, so that an
    // escaped % or _ matches itself.
    add(column + QStringLiteral(" like ") + p + QStringLiteral(" escape '\\'"), {{p, likeContains(text)}});
}

void SqlFilter::addDateRange(const QString &column, const DateRangeBox &range)
{
    if (range.unrestricted())
        return;
    addDateRange(column, range.from(), range.to());
}

void SqlFilter::addDateRange(const QString &column, const QDate &from, const QDate &to)
{
    // The stored ISO text against a half-open range of days: from the first
    // day's start up to the start of the day after the last. It takes the
    // same rows as comparing date(column), and lets SQLite use the column's index.
    const QString a = nextParam();
    const QString b = nextParam();
    // For 1 to 31 May 2024 this gives >= 2024-05-01 and < 2024-06-01, which keeps a row stamped
    // 2024-05-31 23:59:59. A start later than the end finds nothing.
    add(QStringLiteral("%1>=%2").arg(column, a), {{a, from.toString(kDateFormat)}});
    add(QStringLiteral("%1<%2").arg(column, b), {{b, dayAfter(to)}});
}

QString SqlFilter::dayAfter(const QDate &day)
{
    const QDate next = day.addDays(1);
    // Past 9999-12-31 there is no four-digit day: any text of that last day sorts below this.
    if (!next.isValid() || next.year() > 9999)
        return day.toString(kDateFormat) + QStringLiteral("~");
    return next.toString(kDateFormat);
}

QString SqlFilter::sql() const
{
    // With no conditions the base goes out as it is, without a dangling "where".
    if (m_conditions.isEmpty())
        return m_base;
    QString s = m_base;
    if (!s.endsWith(QLatin1Char(' ')))
        s += QLatin1Char(' ');
    // The kind given at construction tells whether the base already has its "where"; the text
    // itself is not examined. The conditions go at the very end, so the base must not already
    // carry an "order by" or "group by".
    s += m_kind == BaseWithWhere ? QStringLiteral("and ") : QStringLiteral("where ");
    return s + m_conditions.join(QStringLiteral(" and "));
}
