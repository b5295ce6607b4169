#pragma once
// The editable line grid: grids that code fills (the items of a payment, the
// lines of a settlement, a receipt or a questionnaire, the people to pick).
// A QTableView over its own model with typed columns; rows go in and come out
// as typed values, in one model reset. A click on a title sorts the rows (the
// first click ascending, the next descending); footers are a strip under the
// grid, outside the model, so sorting and printing never see them as rows.
//
//   grid->setColumns({
//       {.field = "id", .title = "id", .visible = false},
//       {.field = "item", .title = "项目", .width = 120, .footer = {FooterKind::Text, "合计金额"}},
//       {.field = "sum", .title = "金额", .kind = LineKind::Money, .footer = {FooterKind::Sum}},
//       {.field = "cnt", .title = "数量", .align = Qt::AlignRight | Qt::AlignVCenter},
//       {.field = "flag", .title = "状态", .kind = LineKind::Flag, .editable = true,
//        .flags = {{0, "交付"}, {1, "免除"}, {2, "挂账"}}},
//       {.field = "day", .title = "日期", .kind = LineKind::Date, .editable = true},
//       {.field = "print", .title = "打印", .kind = LineKind::Check, .editable = true},
//   });
//   grid->setRows({{qint64(7), "床位费", QVariant::fromValue(Money::fromYuan(900)), QVariant(), QDate(2024, 3, 1), true}});
//   connect(grid, &LineGrid::valueEdited, this, [this](int row, int column) { ... });
//   Money due = grid->money(row, "sum");
//   std::optional<int> flag = grid->flag(row, "flag");   // none: no flag chosen
//   QList<QVariantList> lines = grid->rows();           // every row as typed values, in shown order
//   RunPrintJob(..., {grid->printTable("打印单")}, ...);
//
// The value of a cell by its column's kind: Text a QString (any QVariant shown as
// its text); Money a Money (QVariant::fromValue), or none for an empty cell; Flag
// an int code of the column's list, or none; Check a bool, or none for a row
// that shows no tick box; Date a QDate, or none.
#include "ListGrid.h"
#include "core/Money.h"
#include "ui/printjob/RunPrintJob.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QTableView>
#include <QVariant>
#include <QWidget>
#include <optional>

enum class LineKind { Text, Money, Flag, Check, Date };

// The codes of a flag column and the texts shown for them.
using FlagList = QList<QPair<int, QString>>;

// One column of a line grid.
struct LineColumn
{
    QString field;
    QString title;
    LineKind kind = LineKind::Text;
    int width = 90; // pixels
    // Where the cells and the footer sit when not where the kind puts them: a
    // count or quantity kept as text sits right, under the amounts beside it
    // (Qt::AlignRight | Qt::AlignVCenter). None: by the kind.
    Qt::Alignment align = {};
    bool visible = true;
    bool editable = false;
    bool sortable = true;
    // Takes the width the other columns leave.
    bool stretch = false;
    // Money: a zero amount shows nothing (a fee that has none).
    bool blankZero = false;
    // Flag: the codes offered and their texts (a code missing from it shows empty).
    FlagList flags;
    // The field of a (usually hidden) Check column whose tick box is drawn in
    // this column, before its text ("a tick box before each name"); ticking it
    // sets that column's value and reports an edit of that column.
    QString check;
    // Count (rows), Sum (Money columns, over every row listed) or a fixed Text.
    ListFooter footer;
};

class LineModel;
class FooterStrip;

class LineGrid : public QWidget
{
    Q_OBJECT
public:
    explicit LineGrid(QWidget *parent = nullptr);

    void setColumns(const QList<LineColumn> &columns);
    const QList<LineColumn> &columns() const;
    int columnOf(const QString &field) const; // -1 when no column has this field

    // Every row at once, in one model reset: the rows in the order given, no
    // title sort, no current row. A row holds one value per column.
    void setRows(const QList<QVariantList> &rows);
    void setRows(QList<QVariantList> &&rows);
    // Every row's values, in the order shown.
    QList<QVariantList> rows() const;
    QVariantList row(int row) const;
    int rowCount() const;
    // Adds a row at the end (or before `before`); removes one. Out-of-range rows are ignored.
    void appendRow(const QVariantList &values);
    void insertRow(int before, const QVariantList &values);
    void removeRow(int row);

    // A cell's value as typed (see above).
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;
    // Sets a cell as the program decides it (valueEdited is not emitted).
    void setValue(int row, const QString &field, const QVariant &value);
    void setValue(int row, int column, const QVariant &value);
    // Typed readers of a cell (an empty cell: zero Money, no flag, false, a null date).
    Money money(int row, const QString &field) const;
    std::optional<int> flag(int row, const QString &field) const;
    bool checked(int row, const QString &field) const;
    QDate date(int row, const QString &field) const;
    // The text a cell shows.
    QString text(int row, int column) const;
    QString text(int row, const QString &field) const;

    // The row the operator is on; -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);

    // A click on a sortable column's title: ascending first, then descending,
    // and so on; another column starts ascending again. Ties keep their order.
    void titleClicked(int column);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }

    // The footer under a column; a Text footer's text can be changed.
    QString footerText(int column) const;
    QString footerText(const QString &field) const;
    void setFooterText(const QString &field, const QString &text);
    bool hasFooter() const;

    // The visible columns as the print library takes a grid: titles in row 0,
    // then each row's shown texts (a check box as "√" or empty); no footer.
    ardvale::PrintTable printTable(const QString &name) const;

    QTableView *view() const { return m_view; }
    QAbstractItemModel *model() const;

    // Colours single cells (a report's label cells, say); an invalid colour
    // leaves a cell on the grid's own colour.
    using CellColourRule = std::function<QColor(int row, int column)>;
    void setCellColourRule(CellColourRule rule);
    QColor cellColour(int row, int column) const;

signals:
    // The operator changed a cell (an editor, a tick, a flag chosen from its list).
    void valueEdited(int row, int column);
    void currentRowChanged(int row);
    void rowDoubleClicked(int row);

private:
    friend class LineModel;
    void updateFooters();
    void updateSortIndicator();
    void afterReset();

    QTableView *m_view = nullptr;
    LineModel *m_model = nullptr;
    FooterStrip *m_footer = nullptr;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    CellColourRule m_cellColour;
};

// A list grid's visible columns as the print library takes a grid (titles in
// row 0, then the texts shown; no footer), read while the job runs.
ardvale::PrintTable listPrintTable(const ListGrid &grid, const QString &name);
