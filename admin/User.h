#pragma once
#include "OperatorStore.h"
#include "ui/ResultBar.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class ListGrid;
class QTreeWidget;

// "用户管理": the operators who log in, listed by role.
class TFuser : public QDialog
{
    Q_OBJECT
public:
    explicit TFuser(QWidget *parent = nullptr);

    QTreeWidget *Lv_role = nullptr;
    QPushButton *bt_add = nullptr;
    QPushButton *bt_delete = nullptr;
    QPushButton *bt_modify = nullptr;
    QPushButton *bt_exit = nullptr;
    QLineEdit *Edit1 = nullptr;      // "账号："
    QLineEdit *Edit2 = nullptr;      // "姓名："
    QComboBox *ComboBox1 = nullptr;  // "角色："
    QComboBox *ComboBox2 = nullptr;  // "状态："
    QLineEdit *Edit3 = nullptr;      // "密码："
    QLineEdit *Edit4 = nullptr;      // "确认密码："
    QPlainTextEdit *Memo1 = nullptr; // "备注："
    // "序号", "账号", "姓名", "状态", "备注", "ID"
    ListGrid *sg_user = nullptr;
    ResultBar *StatusBar1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // Panel 1 of the status bar: the result of the last action.
    QString statusResult() const;
    int currentRoleId() const { return m_roleId; }
    // 0 when no operator row is chosen, else the row's number from 1.
    int currentRow() const;

public slots:
    void chooseRole(int listIndex);
    void chooseRow(int gridRow);
    void addUser();
    void deleteUser();
    void modifyUser();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void setStatus(const QString &text);
    // Lists the operators of the role list's role again; the operator of keepId
    // stays chosen with the form showing what is stored, or, when it is no
    // longer listed, no row is chosen and the form is emptied.
    void reloadGrid(int keepId = 0);
    void clearForm();
    int chosenRoleId() const;
    int rowOperatorId() const;
    OperatorStore::OperatorValues formValues() const;

    int m_roleId = 0;
};
