#pragma once
// The grid of a list window: a read-only QTableView over all rows of one
// statement, with record shading (or a colour rule by value), sorting by a
// click on a column title, and a footer strip under the grid that is kept out
// of the model, so sorting, shading, printing and exporting never see it as data.
// The rows are read once, straight from SQLite into typed columns; texts are
// made only for the cells shown, printed or exported, and a title click sorts
// the rows in memory (SQLite's own order) without running the statement again.
//
//   grid->setColumns({
//       {.field = "id", .title = "id", .visible = false},
//       {.field = "name", .title = "名称", .footer = {FooterKind::Text, "合计："}},
//       {.field = "price", .title = "价格", .footer = {FooterKind::Sum}},
//   });
//   grid->setStatement("select id,name,price from t where state=:s", {{":s", 1}});
//   int row = grid->currentRow();            // -1 while no row is chosen
//   QVariant id = grid->value(row, "id");
//
// Every method that runs SQL throws DbError on failure and keeps the rows it had.
#include "core/Database.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPair>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <optional>

enum class FooterKind { None, Text, Count, Sum };

struct ListFooter
{
    FooterKind kind = FooterKind::None;
    QString text; // the text of a Text footer
};

// One grid column. `field` is a column of the statement's result; sorting
// orders by it, so a code column shown through a pick list sorts by the code.
struct ListColumn
{
    QString field;
    QString title;     // "group|name" gives a two-level title in exports
    int width = 90;    // pixels
    bool visible = true;
    bool sortable = true;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    ListFooter footer;
    // Shown text of a value; empty: the value as stored.
    std::function<QString(const QVariant &)> format;
};

// A column by its field, title and width; the other settings keep their defaults.
ListColumn listColumn(const char *field, const char16_t *title, int width = 90, bool sortable = true);

// A key list with its pick list: stored values and the texts shown for them.
using PickList = QList<QPair<QVariant, QString>>;
// The first two columns of a select as a pick list ("select id,name from dict_op").
PickList pickListFromQuery(const QString &sql, const SqlParams &params = {});
// A code stored as its position in a list of texts: 0 the first text, 1 the next, ...
PickList pickListOfPositions(const QStringList &texts);

// Even records (the second, fourth, ... counted from 1) are drawn on this colour.
QColor evenRecordColour(); // $00EBFDAC

class ListModel;
class FooterStrip;
struct ExportCell;

class ListGrid : public QWidget
{
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);

    // Readies what the first list of the day would otherwise pay for when it
    // opens: the font face its titles are sized in (a header sizes them in
    // the bold of its font, and the first Chinese title loads a face of its
    // own: tens of milliseconds), and pages for its rows written once (on a
    // thread of their own). The main window calls it while the login waits.
    static void prepareFirstLists(const QFont &font);

    void setColumns(const QList<ListColumn> &columns);
    const QList<ListColumn> &columns() const;
    int columnOf(const QString &field) const; // -1 when no column has this field
    // Shows the texts of a code column (a value missing from the list shows empty).
    void setPickList(const QString &field, const PickList &pick);

    // Runs the statement and shows all its rows (in the current title sort).
    void setStatement(const QString &sql, const SqlParams &params = {});
    // Runs the current statement again ("刷新").
    void reload();
    bool isOpen() const; // a statement has run
    QString statement() const { return m_sql; }
    SqlParams parameters() const { return m_params; }
    // The statement whose rows are shown, in their order: the title sort as
    // an order by around the statement (the sort itself is done in memory).
    QString executedStatement() const;

    // A click on a sortable column's title: the first click sorts ascending,
    // the next one descending, and so on; another column starts ascending again.
    // Rows sort by the stored field as SQLite orders it (NULLs, numbers, texts;
    // binary or NOCASE as the table column is declared); ties keep the
    // statement's order.
    void titleClicked(int column);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    // Marks the sorted column's title with "▲" (ascending) or "▼" (descending)
    // in place of the header's arrow, so the mark is part of the title text;
    // the other titles carry none.
    void setSortMarksInTitles(bool on);

    // Colours rows by their values instead of shading even records.
    // The rule returns no colour for rows drawn on the grid's own colour.
    using RowColourRule = std::function<std::optional<QColor>(int row)>;
    void setRowColourRule(RowColourRule rule);
    QColor rowColour(int row) const; // invalid: the grid's own colour

    int rowCount() const;
    QVariant value(int row, const QString &field) const; // as stored
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;             // as shown
    int currentRow() const;
    void setCurrentRow(int row);
    QString footerText(int column) const;

    // What prints and exports read: the visible columns in order.
    QList<int> visibleColumns() const;
    // A cell typed for export: the shown text for pick-list and formatted
    // columns, otherwise the stored value (numbers stay numbers).
    QVariant exportValue(int row, int column) const;
    // The same cell for the export's writer, without a QVariant on the way.
    void exportCell(int row, int column, ExportCell &out) const;
    // The cells of one row in the given columns (out holds one cell per column).
    void exportRow(int row, const QList<int> &columns, ExportCell *out) const;

    QTableView *view() const { return m_view; }
    QAbstractTableModel *model() const;

signals:
    void loaded();
    void currentRowChanged(int row);
    // The row the user sees selected changed (mouse, keys, setCurrentRow(), or
    // -1 when a reload drops it). Unlike currentRowChanged it never reports a
    // row that is only the view's focus cell (focus entering the grid, or the
    // moment of a mouse press before its selection).
    void rowChosen(int row);
    void rowClicked(int row);
    void rowDoubleClicked(int row);

private:
    void run(const QString &sql, const SqlParams &params);
    void updateFooters();
    void updateSortIndicator();

    QTableView *m_view = nullptr;
    ListModel *m_model = nullptr;
    FooterStrip *m_footer = nullptr;
    RowColourRule m_rowColour;
    QString m_sql;
    SqlParams m_params;
    bool m_open = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_sortMarks = false;
    int m_chosen = -1;
};
