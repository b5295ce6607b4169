#include "ui/OptionalDateEdit.h"
#include "core/Clock.h"
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
bool isDateCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('/')
        || c == QLatin1Char('.');
}

// A date typed whole, or an invalid date.
QDate parseTyped(const QString &text)
{
    for (const char *pattern : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(pattern));
        if (d.isValid())
            return d;
    }
    return {};
}
}

TOptionalDateEdit::TOptionalDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setMinimumDate(noDate());
    setSpecialValueText(QStringLiteral(" "));
    setDate(noDate());
}

void TOptionalDateEdit::showTyped()
{
    // The text is shown as typed; the field's own parsing, which works
    // section by section and swallows separators, does not see it.
    // The field's validator would rewrite a partial text ("2027-1-5" to
    // "2027-1-05", "2027-02-30" to "2027-02-28"): it is set aside while
    // a date is typed whole, and the spin box is not told of the text.
    if (lineEdit()->validator()) {
        m_validator = lineEdit()->validator();
        lineEdit()->setValidator(nullptr);
    }
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(m_typed);
    lineEdit()->setCursorPosition(int(m_typed.size()));
}

void TOptionalDateEdit::showValue()
{
    if (m_validator)
        lineEdit()->setValidator(m_validator);
    lineEdit()->setText(isBlank() ? specialValueText() : textFromDateTime(QDateTime(date(), QTime())));
}

void TOptionalDateEdit::takeTyped()
{
    if (!m_typing)
        return;
    m_typing = false;
    const QDate d = parseTyped(m_typed);
    m_typed.clear();
    if (d.isValid() && d > minimumDate() && d <= maximumDate())
        setDate(d);
    showValue();
}

void TOptionalDateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool dateKey = text.size() == 1 && isDateCharacter(text.at(0));
    if (m_typing) {
        if (dateKey) {
            m_typed += text;
            showTyped();
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            m_typed.chop(1);
            showTyped();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            m_typing = false;
            m_typed.clear();
            showValue();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            takeTyped();
            QDateEdit::keyPressEvent(event);
            return;
        }
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            takeTyped();
            QDateEdit::keyPressEvent(event);
            return;
        }
        return; // other keys do not edit a date being typed whole
    }
    const QString shown = lineEdit()->text();
    const bool wholeSelected = !shown.isEmpty() && lineEdit()->selectedText() == shown;
    if (dateKey && text.at(0).isDigit() && (isBlank() || wholeSelected)) {
        m_typing = true;
        m_typed = text;
        showTyped();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void TOptionalDateEdit::focusOutEvent(QFocusEvent *event)
{
    takeTyped();
    QDateEdit::focusOutEvent(event);
}

void TOptionalDateEdit::mousePressEvent(QMouseEvent *event)
{
    takeTyped();
    QDateEdit::mousePressEvent(event);
    // A blank field names 1900: its calendar opens at today's month instead.
    if (isBlank() && calendarWidget() && calendarWidget()->isVisible()) {
        const QDate today = Clock::today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}
