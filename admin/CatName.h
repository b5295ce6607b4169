#pragma once
#include "ui/EntryDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "项目编辑": one item of a dictionary category, added or changed.
class TFcatname : public TEntryDialog
{
    Q_OBJECT
public:
    using Mode = EntryMode;
    // Add: an item of the category (id and code). Edit: the item of itemId, loaded from the table.
    TFcatname(Mode mode, int catId, const QString &catCode, int itemId = 0, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;      // "名称："
    QPlainTextEdit *Ememo = nullptr; // "备注："
    QPushButton *bt_ok = nullptr;
    QPushButton *bt_cancel = nullptr;

    int itemId() const { return int(recordId()); }

public slots:
    // "确定"
    void confirm() { saveRecord(); }

protected:
    StoreResult persist(const ColumnValues &values) override;

private:
    int m_catId;
    QString m_catCode;
};
