#pragma once
// "选择护理员": the operator ticks one or more active staff members as a
// resident's caregivers. The picker hands over the ticked rows, in grid order:
// their ids and their names joined by "," (empty when none is ticked); the
// resident's record takes the names as its caregivers. It writes nothing.
//
//   TFmultpeople_select picker(this);
//   connect(&picker, &TFmultpeople_select::caregiversChosen, this,
//           [this](const QString &names) { care_people_names = names; e_people->setText(names); });
//   picker.exec();
#include "pickers/StaffSearchLine.h"
#include "core/Database.h"
#include <QDialog>
#include <QHash>
#include <QList>

class LineGrid;
class QComboBox;
class QPushButton;

class TFmultpeople_select : public QDialog
{
    Q_OBJECT
public:
    explicit TFmultpeople_select(QWidget *parent = nullptr);

    // TickColumn, hidden, holds the tick box drawn before each name.
    enum Column { IdColumn = 0, NameColumn = 1, FileNoColumn = 2, GenderColumn = 3, DeptColumn = 4, PosColumn = 5,
                  TickColumn = 6 };

    QComboBox *ComboBox1 = nullptr;       // the search field: 姓名 档案编号 身份证号 部门 职务
    QComboBox *ComboBox2 = nullptr;       // the value (for 部门 and 职务 the dictionary's items with their ids)
    QPushButton *sb_search = nullptr;
    LineGrid *AdvStringGrid1 = nullptr;   // one row per active staff member, a tick box before each name
    QPushButton *sb_ok = nullptr;         // 确定
    QPushButton *sb_back = nullptr;       // 返回

    // The ids of the ticked rows, in grid order.
    QList<qint64> tickedIds() const;
    // The names of the ticked rows joined by "," in grid order.
    QString tickedNames() const;

signals:
    void caregiversChosen(const QString &names, const QList<qint64> &ids);

public slots:
    void fieldChosen(int index);
    void search();
    void confirm();

private:
    void fill(const QString &sql, const SqlParams &params);
    QHash<qint64, QString> m_depts;
    QHash<qint64, QString> m_positions;
    StaffSearchLine m_line;
};
