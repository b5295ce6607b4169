#pragma once
// The search side of a list window: the date-range preset with its two date
// pickers, and the builder that turns the operator's choices into a statement.
//
//   auto *range = new DateRangeBox(DateRangeBox::Unlimited, "不限");
//   ...
//   SqlFilter f("select * from visit ");
//   if (!name.isEmpty()) f.addContains("name", name);   // escaped, as a parameter
//   f.addEquals("state", 1);
//   f.addDateRange("visit_date", *range);              // left out for "不限"/"全部"
//   grid->setStatement(f.sql(), f.params());
#include "core/Database.h"
#include <QDate>
#include <QPair>
#include <QWidget>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;

// The preset combo with its two pickers ("yyyy-MM-dd", starting at today from Clock).
class DateRangeBox : public QWidget
{
    Q_OBJECT
public:
    // The last item of the combo; "不限" and "全部" drop the date condition.
    enum Last { Unlimited, All, Period };
    explicit DateRangeBox(Last last = Unlimited, const QString &startText = QStringLiteral("不限"),
                          bool withOther = false, QWidget *parent = nullptr);

    // From and to of a preset on a given day; nothing for items that leave the pickers alone.
    static std::optional<QPair<QDate, QDate>> presetRange(const QString &item, const QDate &today);

    // Chooses an item as the operator does (the pickers follow the preset).
    void choose(const QString &item);
    QString presetText() const;
    // True when the search leaves the dates out ("不限", or "全部").
    bool unrestricted() const;
    QDate from() const;
    QDate to() const;
    void setRange(const QDate &from, const QDate &to);

    QComboBox *combo() const { return m_combo; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QLabel *toLabel() const { return m_toLabel; } // "到" between the pickers

private:
    void applyPreset(const QString &item);
    QComboBox *m_combo = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLabel *m_toLabel = nullptr;
};

// A statement built from a base and the conditions the operator filled, joined
// with " and " (the first after " where " unless the base has its own where).
// Every typed value goes in as a named parameter.
class SqlFilter
{
public:
    enum Base { BaseWithoutWhere, BaseWithWhere };
    explicit SqlFilter(const QString &base, Base kind = BaseWithoutWhere);

    // A condition of the caller's own; its parameters are added with it.
    void add(const QString &condition, const SqlParams &params = {});
    // column = value
    void addEquals(const QString &column, const QVariant &value);
    // column contains the typed text: like '%text%' with "%", "_" and "\" matched literally.
    // A text longer than Text::MaxSearchChars, or with characters no stored
    // text holds, is refused (SaveRefused naming `label`, the search field's
    // caption) with the field that holds it focused, before anything runs.
    void addContains(const QString &column, const QString &text, const QString &label = {});
    // The days from the first picker to the second, whole: "column>=from and
    // column<the day after to" on the stored ISO text (so an index on the
    // column serves it); nothing when the preset drops the date condition.
    void addDateRange(const QString &column, const DateRangeBox &range);
    void addDateRange(const QString &column, const QDate &from, const QDate &to);

    bool isEmpty() const { return m_conditions.isEmpty(); }
    // The "yyyy-MM-dd" text of the day after a day: the open end of a day range.
    static QString dayAfter(const QDate &day);
    QString sql() const;
    SqlParams params() const { return m_params; }

private:
    QString nextParam();
    QString m_base;
    Base m_kind;
    QStringList m_conditions;
    SqlParams m_params;
    int m_counter = 0;
};
