#pragma once
// "来访登记": the visit register.
//   TFcall_in (list, tab page "来访登记")  TFcall_add (dialog "来访管理")
#include "ui/ListWindow.h"
#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFcall_in : public TListWindow
{
    Q_OBJECT
public:
    explicit TFcall_in(QWidget *parent = nullptr);
    QComboBox *cb_field = nullptr; // 按: 受访老人 楼宇名称 房间号 操作员
    QComboBox *cb_value = nullptr; // 值
    QPushButton *sb_find = nullptr;

public slots:
    void addRecord() override;
    void modifyRecord() override;
    void fieldChosen(int index);
    void find();
};

class TFcall_add : public QDialog
{
    Q_OBJECT
public:
    explicit TFcall_add(QWidget *parent = nullptr);
    // Fills the dialog from a recorded visit (edit_mode 2); false when it is gone.
    bool loadVisit(qint64 id);

    int edit_mode = 1;
    qint64 cur_elder_id = 0;
    qint64 visit_id = 0;

    QLineEdit *Edit1 = nullptr;      // 老人
    QToolButton *sb_pick = nullptr;
    QLineEdit *Edit7 = nullptr;      // 楼宇
    QLineEdit *Edit3 = nullptr;      // 房间号
    QComboBox *Edit2 = nullptr;      // 来访人
    QLineEdit *Edit8 = nullptr;      // 证件号
    QLineEdit *Edit9 = nullptr;      // 电话
    QLineEdit *Edit10 = nullptr;     // 来访人数
    QDateTimeEdit *dt_visit = nullptr; // 来访时间
    QDateTimeEdit *dt_leave = nullptr; // 离开时间
    QPlainTextEdit *m_remark = nullptr;
    QPushButton *sb_ok = nullptr;
    QPushButton *sb_cancel = nullptr; // 取消

public slots:
    void pickResident();
    bool save();
};
