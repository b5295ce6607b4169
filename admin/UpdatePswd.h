/*
 * Compares the typed old password with the session's digest, requires the new one twice alike,
 * then stores its digest and renews the session's.
 */
#pragma once
#include "ui/EntryDialog.h"

class QLineEdit;
class QPushButton;

// "修改密码": the logged-in operator changes the own password.
class TFupdatepswd : public TEntryDialog
{
    Q_OBJECT
public:
    explicit TFupdatepswd(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // "旧密码："
    QLineEdit *Edit2 = nullptr; // "新密码："
    QLineEdit *Edit3 = nullptr; // "确认密码："
    QPushButton *bt_ok = nullptr;
    QPushButton *bt_back = nullptr;

public slots:
    // "确认"
    void confirm() { saveRecord(); }

protected:
    // Empties the fields, so nothing typed earlier remains.
    void showEvent(QShowEvent *e) override;
    bool checks(ColumnValues &values) override;
    StoreResult persist(const ColumnValues &values) override;
};
