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

    QString table() const { return m_table; }
    FeeStandardStore::Kind kind() const { return m_kind; }

public slots:
    // Rows whose name contains the typed text, taken literally; all rows for an empty text.
    void search();

private:
    FeeStandardStore::Kind m_kind;
    QString m_table;
};

// The entry dialog of a fee standard: its store is the fee standards' save
// of its kind.
class TFeeStandardEntry : public TEntryDialog
{
    Q_OBJECT
public:
    TFeeStandardEntry(FeeStandardStore::Kind kind, QWidget *parent) : TEntryDialog(parent), m_kind(kind)
    {
        fields().setTable(FeeStandardStore::table(kind));
    }

protected:
    StoreResult persist(const ColumnValues &values) override { return FeeStandardStore::save(m_kind, recordId(), values); }

private:
    FeeStandardStore::Kind m_kind;
};
