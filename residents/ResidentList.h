#pragma once
// "老人管理": every resident, current and former, with the bed they hold.
// Three openings share the window: the records ("老人档案": add, edit,
// delete, bed change, move-out, the relatives' telephone export), the query
// ("查询老人资料": look only) and the fees ("老人费用交费": the fee windows of
// the selected resident). Every live list reloads when a resident, a bed, a
// room or a building changes anywhere.
#include "ui/ListWindow.h"

class QComboBox;
class QLineEdit;

class TFolder_manage : public TListWindow
{
    Q_OBJECT
public:
    enum Opening { Records, Query, Fees };
    explicit TFolder_manage(Opening opening = Records, QWidget *parent = nullptr);

    Opening opening() const { return m_opening; }
    static QString baseStatement();
    // The columns from 合同编号 to 媒介渠道, as the birthday reminder shows
    // them too: the residents counted under 性别, headed by `total` under the
    // name. setPersonPickLists gives their codes (性别, 入住状态) their texts.
    static QList<ListColumn> personColumns(const QString &total);
    static void setPersonPickLists(ListGrid *grid);

    // The search panel.
    QLineEdit *editname = nullptr;
    QComboBox *cb_people = nullptr;
    QComboBox *cb_instate = nullptr;
    QComboBox *cb_tend = nullptr;
    QComboBox *cb_room = nullptr;
    DateRangeBox *ComboBox1 = nullptr;
    QMenu *popupMenu() const { return gridMenu(); }
    QAction *menuAction(const QString &caption) const;

    // The id and state of the row the operator sees selected; 0 and -1 without one.
    int currentState() const;

public slots:
    void search();                // "查找"
    void addRecord() override;    // "增加"
    void modifyRecord() override; // "修改"
    void viewRecord(int row) override;
    void exportRelativePhones();  // "导出所有老人亲属电话"
    // Records menu.
    void changeBed();             // "变更床位"
    void applyMoveOut();          // "退住申请"
    // Fee menu.
    void openPayment(int payMode);  // a PayMode
    void openSettlement();          // "退住结款"
    void openTrialStayCharge();     // "试住交费"

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildSearchPanel();
    void fillChoices();
    Opening m_opening;
};
