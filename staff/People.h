#pragma once
#include "ui/ListWindow.h"

class QComboBox;
class QDateEdit;
class QPushButton;

// "人事管理": every employee of the home, searched by any column, added,
// changed and deleted through the dialog TFaddpeople. The main menu opens it
// in full ("员工资料") or for looking up only ("查询员工资料"): the second
// opening changes and deletes nothing, by no button, menu, key or click.
// Both openings show the one staff query (StaffQuery).
class TFpeople : public TListWindow
{
    Q_OBJECT
public:
    enum class Opening { Full, ReadOnly };
    explicit TFpeople(Opening opening = Opening::Full, QWidget *parent = nullptr);

    // The grid's columns, in order; the title of each is what the search offers.
    static QList<ListColumn> staffColumns();

    QComboBox *cb_field = nullptr; // 查询条件: the titles of the visible columns, carrying their fields
    QComboBox *cb_value = nullptr; // 值: the chosen column's pick list, or free text
    QDateEdit *dt_value = nullptr; // the date picker in place of 值 for the two date columns
    QPushButton *sb_find = nullptr; // 查找

public slots:
    void fieldChosen(int index);
    void find();

private:
    // The key of a value of a coded column, or nothing when the text is no item of its list.
    QVariant keyOf(const QString &field, const QString &text) const;
    QHash<QString, PickList> m_values; // the value list of each column that has one
};
