#pragma once
#include "FeeStandardStore.h"
#include "ui/EntryDialog.h"
#include "ui/ListWindow.h"

class QLineEdit;
class QPushButton;

// What the three fee-standard lists share: the tools, the search line
// "项目名称" with "查找", the grid with "合计：" under "项目" and the count
// under "金额（元）", deleting the selected row through the store (the question
// names the item), and reloading when their table changes.
// Each confirmed entry is written at once, so closing a page never drops one.
class TFeeStandardList : public TListWindow
{
    Q_OBJECT
public:
    // `columns` are the ones after "项目" and "金额（元）".
    TFeeStandardList(const QString &caption, FeeStandardStore::Kind kind, const QList<ListColumn> &columns,
                     const QString &exportName, QWidget *parent = nullptr);

    QLineEdit *e_search = nullptr;
    QPushButton *sb_find = nullptr;

    // The id of the grid's current row, 0 for none.
    qint64 currentId() const;
    QString table() const { return m_table; }
    FeeStandardStore::Kind kind() const { return m_kind; }

protected:
    // Opens the list's entry dialog to add a row, or to edit the current one
    // (nothing happens when no row is current).
    template <class Dialog> void openEntry(EntryMode mode)
    {
        qint64 id = 0;
        if (mode == EntryMode::Edit) {
            id = currentId();
            if (id <= 0)
                return;
        }
        Dialog dlg(this);
        dlg.setMode(mode);
        dlg.setRecordId(id);
        dlg.loadRecord();
        dlg.exec();
    }

public slots:
    // Asks, deletes the current row through the store, reports "删除成功" and reloads.
    void deleteRecord() override;
    // Rows whose name contains the typed text, taken literally; all rows for an empty text.
    void search();

private:
    FeeStandardStore::Kind m_kind;
    QString m_table;
};
