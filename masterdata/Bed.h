#pragma once
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "床位管理": every bed with its room and building, narrowed by a building and
// floor tree or by search fields; beds are added, changed and deleted through
// the dialog TFadd_bed.
class TFbed : public TListWindow
{
    Q_OBJECT
public:
    explicit TFbed(QWidget *parent = nullptr);

    static const QStringList &bedStates(); // "空闲" "试住" "预约" "使用" "请假"
    static const QStringList &bedTypes();  // "单人床" "双人床" "三人床"
    static const QString &baseStatement();

    QTreeWidget *tv_zone = nullptr;      // buildings, each with its floors
    QComboBox *cb_bed = nullptr;         // bed codes, carrying the bed id
    QComboBox *cb_room = nullptr;        // building and room code, carrying the room id
    QComboBox *cb_bedtype = nullptr;
    QComboBox *cb_zone = nullptr;        // buildings, carrying the building id
    QLineEdit *e_floor = nullptr;
    QComboBox *cb_state = nullptr;
    QPushButton *sb_query = nullptr;

    // The bed of the row the grid shows selected (by mouse or keys); 0 for none.
    int cur_bed_id = 0;

public slots:
    void deleteRecord() override;
    void fillChoices();                     // the tree and the search lists
    void treeClicked(QTreeWidgetItem *item);
    void query();                           // "查询"
    void addRecord() override;
    void modifyRecord() override;
    void refresh() override;                // all beds again
    void viewRecord(int row) override;      // the occupant's record, for viewing

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void openDialog(EntryMode mode);
};

// "查询床位资料": the bed list for looking beds up, without changing them.
class Tquery_bed : public TFbed
{
    Q_OBJECT
public:
    explicit Tquery_bed(QWidget *parent = nullptr);
};
