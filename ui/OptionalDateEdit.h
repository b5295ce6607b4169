#pragma once
#include <QDateEdit>
#include <QPointer>
#include <QValidator>

// A date field that may hold no date: "yyyy-MM-dd" with a calendar pop-up,
// blank while no date is chosen. No date is the lowest date of the field
// (1 January 1900), shown as a blank, so code that reads `date()` sees that
// date and a saved row gets NULL.
//
// Unlike a plain date edit it takes a date typed whole: over a blank field,
// or over its whole text selected, "2027-01-01" (also "2027-1-1",
// "2027/1/1", "20270101") is kept when the field loses the focus or Enter is
// pressed; a text that names no date leaves the field as it was. The
// calendar of a blank field opens at today's month.
class TOptionalDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    static QDate noDate() { return QDate(1900, 1, 1); }

    explicit TOptionalDateEdit(QWidget *parent = nullptr);

    bool isBlank() const { return date() <= minimumDate(); }
    void clearDate() { setDate(minimumDate()); }
    // The date shown, or an invalid date while blank; an invalid date blanks the field.
    QDate optionalDate() const { return isBlank() ? QDate() : date(); }
    void setOptionalDate(const QDate &d) { d.isValid() ? setDate(d) : clearDate(); }
    // What is being typed whole, before it is taken (empty when not typing).
    QString typedText() const { return m_typing ? m_typed : QString(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void takeTyped();
    void showTyped();
    void showValue();

    QPointer<const QValidator> m_validator;
    bool m_typing = false;
    QString m_typed;
};
