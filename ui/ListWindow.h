#pragma once
// The list window: one table or query that the operator searches, adds to,
// changes, deletes from, prints, previews and exports, living on a tab page of
// the main window. A window of this kind derives from TListWindow and, in its
// constructor, names its tools, search panel, columns, statement, the question
// for a delete and its store calls; the block does the rest:
//
//   class TFvisit : public TListWindow {
//   public:
//       TFvisit() {
//           setWindowTitle("来访登记");
//           addStandardTools();                    // 增加 修改 删除 刷新 | 打印 预览 导出 | 关闭
//           searchLayout()->addWidget(range = new DateRangeBox(DateRangeBox::Unlimited, "不限"));
//           grid()->setColumns({...});
//           setExportName("来访登记");               // "导出" proposes 来访登记.xlsx
//           setEntryDialog<TFadd_visit>();          // 增加: Add, 修改: Edit, double click: View
//           setDelete(namingQuestion("来访人", "name"), VisitStore::remove);
//           watchTable("rec_visit");               // reload when any save changes it
//           grid()->setStatement("select * from rec_visit");
//       }
//   };
//
// The buttons, the popup menu on the grid and tests all reach the same
// handlers (addRecord(), modifyRecord(), deleteRecord(), refresh(), printGrid(),
// previewGrid(), exportGrid(), closePage()). "修改" and "删除" on an empty list
// (or with no row current) do nothing. Errors thrown from them are shown by
// the application in one place; the window keeps its rows.
#include "ListGrid.h"
#include "SearchPanel.h"
#include "core/StoreResult.h"
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class ResultBar;
class QGroupBox;
class QVBoxLayout;
class QToolBar;
class QToolButton;

class TEntryDialog;
enum class EntryMode;

enum class ListTool { Add, Modify, Delete, Refresh, Print, Preview, Export, Close };

class TListWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TListWindow(QWidget *parent = nullptr);

    // --- building (constructor of the derived window) ---
    // A standard tool; the caption defaults to 增加, 修改, 删除, 刷新, 打印, 预览, 导出, 关闭.
    QAction *addTool(ListTool tool, const QString &caption = QString());
    // A window's own button between the others.
    QAction *addTool(const QString &caption, const std::function<void()> &handler);
    void addToolDivider();
    // 增加 修改 删除 刷新 | 打印 预览 导出 | 关闭, "增加" under another caption where given.
    void addStandardTools(const QString &addCaption = QString());
    // The toolbar's tail: | 打印 预览 导出 | 关闭. A window that prints or
    // exports a list of its own names the handler; otherwise the grid is
    // printed and exported as it stands.
    void addOutputTools(const std::function<void()> &print = {}, const std::function<void()> &exportList = {});
    // The search panel above the grid, created on first use.
    QHBoxLayout *searchLayout();
    ListGrid *grid() const { return m_grid; }
    // A panel left of the search panel and the grid (a tree that narrows the list, for instance).
    void setSidePanel(QWidget *panel);
    // One more status-bar panel after the result, with a fixed text.
    QLabel *addStatusPanel(const QString &text);
    // Puts the grid in a frame with this caption (for windows whose grid is titled).
    void setGridCaption(const QString &caption);
    // The status bar's first panel ("操作结果：" unless the window says "操作内容：").
    void setStatusCaption(const QString &caption);
    void setStatusBarVisible(bool on);
    // "导出" proposes this stem with ".xlsx".
    void setExportName(const QString &stem) { m_exportName = stem; }
    // --- the row the operator is on ---
    // The column holding a row's id ("id" unless set).
    void setIdField(const QString &field) { m_idField = field; }
    QString idField() const { return m_idField; }
    // The id of the current row; 0 when no row is current.
    qint64 currentId() const;

    // --- what the standard tools do ---
    // "删除": takes the current row and its id, asks question(row) (which names
    // the row), calls the store, shows the outcome ("删除成功", the store's
    // refusal, or that the row is gone) and reloads. Without it "删除" does nothing.
    using RowQuestion = std::function<QString(int row)>;
    using RowStoreCall = std::function<StoreResult(qint64 id)>;
    void setDelete(const RowQuestion &question, const RowStoreCall &remove);
    // The usual question, naming the row by one of its columns:
    // "确定要删除此记录么?\n<label>：<value>".
    RowQuestion namingQuestion(const QString &label, const QString &field) const;

    // The entry dialog "增加" opens (Add), "修改" opens on the current row (Edit)
    // and, with setViewOnDoubleClick, a double click opens on its row (View).
    using EntryFactory = std::function<std::unique_ptr<TEntryDialog>(QWidget *parent)>;
    void setEntryDialog(const EntryFactory &make);
    template <class Dialog> void setEntryDialog()
    {
        setEntryDialog([](QWidget *parent) -> std::unique_ptr<TEntryDialog> { return std::make_unique<Dialog>(parent); });
    }
    // Another dialog for one mode (a correction dialog of its own for Edit, say).
    void setEntryDialog(EntryMode mode, const EntryFactory &make);
    template <class Dialog> void setEntryDialog(EntryMode mode)
    {
        setEntryDialog(mode, [](QWidget *parent) -> std::unique_ptr<TEntryDialog> { return std::make_unique<Dialog>(parent); });
    }
    // Opens the entry dialog in a mode on a row (0 for Add); a row gone
    // meanwhile is reported and the list reloads. True when the dialog saved.
    bool openEntry(EntryMode mode, qint64 id);
    // A double click opens the entry dialog on its row in View mode (off unless set).
    void setViewOnDoubleClick(bool on) { m_viewOnDoubleClick = on; }
    // A double click changes the current row, as "修改" does (for windows whose dialog has no view).
    void setModifyOnDoubleClick(bool on) { m_modifyOnDoubleClick = on; }

    // A read-only opening: 增加, 修改 and 删除 disabled and doing nothing
    // (also when called directly), no popup menu; a double click still views.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    // Reload whenever any window reports a change of this table (DataBus).
    void watchTable(const QString &table);
    // Reload each time the window is shown again.
    void setReloadOnShow(bool on) { m_reloadOnShow = on; }

    // --- using ---
    void setResult(const QString &text);
    QString result() const;
    QString statusCaption() const;
    QAction *toolAction(ListTool tool) const { return m_tools.value(int(tool)); }
    QToolButton *toolButton(const QString &caption) const;
    QStringList toolCaptions() const; // left to right, "|" for a divider
    QMenu *gridMenu() const { return m_menu; }
    // The grid's popup menu on or off (read-only openings have none).
    void setGridMenuEnabled(bool on);

public slots:
    // The entry dialog in Add mode (nothing when the window has none or is read-only).
    virtual void addRecord();
    // The entry dialog in Edit mode on the current row (nothing without one).
    virtual void modifyRecord();
    // The entry dialog in View mode on the row (a double click; nothing unless
    // the window has an entry dialog and views on a double click), or
    // modifyRecord() where a double click changes the row.
    virtual void viewRecord(int row);
    // The delete sequence set by setDelete().
    virtual void deleteRecord();
    virtual void refresh();
    void printGrid();
    void previewGrid();
    virtual void exportGrid();
    // Hides this window's tab and shows the home page; the window stays alive.
    void closePage();

public:
    // How "关闭" hides a window's tab page: the main window sets it, so this
    // block never knows the main window.
    static void setPageCloser(std::function<void(QWidget *)> closer);

protected:
    void showEvent(QShowEvent *e) override;
    // Called by deleteRecord() after the store deleted the row, before the reload.
    virtual void afterDelete(qint64 id) { Q_UNUSED(id) }

private:
    void runTool(ListTool tool);
    QToolBar *m_toolBar = nullptr;
    QWidget *m_searchPanel = nullptr;
    QWidget *m_body = nullptr; // the search panel and the grid, with a side panel when there is one
    ListGrid *m_grid = nullptr;
    ResultBar *m_status = nullptr;
    QVBoxLayout *m_main = nullptr; // the search panel above the grid
    QGroupBox *m_gridGroup = nullptr;
    QMenu *m_menu = nullptr;
    QHash<int, QAction *> m_tools;
    QHash<QString, QToolButton *> m_buttons;
    QStringList m_toolOrder;
    QStringList m_watched;
    QString m_exportName;
    QString m_idField = QStringLiteral("id");
    RowQuestion m_deleteQuestion;
    RowStoreCall m_deleteCall;
    EntryFactory m_entry;
    QHash<int, EntryFactory> m_entryFor; // by EntryMode, before m_entry
    bool m_readOnly = false;
    bool m_viewOnDoubleClick = false;
    bool m_modifyOnDoubleClick = false;
    bool m_reloaded = false; // a watched table's announcement reloaded the grid
    bool m_reloadOnShow = false;
    bool m_menuEnabled = true;
};
