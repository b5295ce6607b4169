#include "ListGrid.h"
#include "CellPainter.h"
#include "FooterStrip.h"
#include "GridExport.h"
#include "ListGridStore.h"
#include "ListModel.h"
#include "core/Text.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QVBoxLayout>

QColor evenRecordColour() { return delphiColor(0x00EBFDAC); }

ListColumn listColumn(const char *field, const char16_t *title, int width, bool sortable)
{
    ListColumn c;
    c.field = QLatin1String(field);
    c.title = QString::fromUtf16(title);
    c.width = width;
    c.sortable = sortable;
    return c;
}

PickList pickListFromQuery(const QString &sql, const SqlParams &params)
{
    return DM.pairs(sql, params);
}

PickList pickListOfPositions(const QStringList &texts)
{
    PickList out;
    for (int i = 0; i < texts.size(); ++i)
        out.append({QVariant(i), texts.at(i)});
    return out;
}

void ListGrid::prepareFirstLists(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    QFontMetrics(bold).boundingRect(QStringLiteral("老人姓名"));
    // Enough for the columns of a list of about a hundred thousand rows, in
    // huge pages: a small column takes a piece of one, a large one whole ones.
    static bool asked = false;
    if (!asked) {
        asked = true;
        listgrid::pages::prepare(8, listgrid::pages::kHuge);
    }
}

ListGrid::ListGrid(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_view = new QTableView(this);
    m_model = new ListModel(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new CellPainter(this, m_model));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    // Fixed row heights keep a grid of a hundred thousand rows as quick as a small one.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->hide();
    QHeaderView *h = m_view->horizontalHeader();
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setSortIndicatorShown(false);
    h->setStretchLastSection(false);
    connect(h, &QHeaderView::sectionClicked, this, &ListGrid::titleClicked);
    lay->addWidget(m_view, 1);
    m_footer = new FooterStrip(this, m_view, [this](int c) { return columns().at(c).align; });
    m_footer->hide();
    lay->addWidget(m_footer);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) { emit currentRowChanged(cur.isValid() ? cur.row() : -1); });
    // A mouse press moves the current cell before it selects: the chosen row
    // is read once both have settled, whichever comes last, and told only
    // when it changed.
    auto chosen = [this] {
        const int row = currentRow();
        if (row != m_chosen) {
            m_chosen = row;
            emit rowChosen(row);
        }
    };
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, chosen);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, chosen);
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &i) { emit rowClicked(i.row()); });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { emit rowDoubleClicked(i.row()); });
}

void ListGrid::setColumns(const QList<ListColumn> &columns)
{
    m_model->setColumns(columns);
    m_sortColumn = -1;
    m_sortAscending = true;
    bool anyFooter = false;
    for (int c = 0; c < columns.size(); ++c) {
        m_view->setColumnHidden(c, !columns[c].visible);
        m_view->setColumnWidth(c, columns[c].width);
        anyFooter = anyFooter || columns[c].footer.kind != FooterKind::None;
    }
    m_footer->texts = QStringList(columns.size(), QString());
    m_footer->setVisible(anyFooter);
    updateSortIndicator();
}

const QList<ListColumn> &ListGrid::columns() const { return m_model->columns(); }

int ListGrid::columnOf(const QString &field) const
{
    const auto &cols = columns();
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void ListGrid::setPickList(const QString &field, const PickList &pick)
{
    const int c = columnOf(field);
    if (c >= 0)
        m_model->setPick(c, pick);
}

QString ListGrid::executedStatement() const
{
    if (m_sortColumn < 0)
        return m_sql;
    // The order goes around the statement, so a base with its own clauses stays whole.
    QString field = columns().at(m_sortColumn).field;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("select * from (%1) order by \"%2\"%3")
        .arg(m_sql, field, m_sortAscending ? QString() : QStringLiteral(" DESC"));
}

void ListGrid::run(const QString &sql, const SqlParams &params)
{
    const QString oldSql = m_sql;
    const SqlParams oldParams = m_params;
    m_sql = sql;
    m_params = params;
    try {
        // The statement runs as given; the title sort orders its rows in memory.
        m_model->load(sql, params);
    } catch (...) {
        m_sql = oldSql;
        m_params = oldParams;
        // An engine error in the middle of the rows (after the old ones were
        // let go) leaves the grid empty: its footers then count nothing, and
        // no row is chosen.
        if (rowCount() == 0) {
            updateFooters();
            if (m_chosen != -1) {
                m_chosen = -1;
                emit rowChosen(-1);
            }
        }
        throw;
    }
    m_open = true;
    updateFooters();
    emit loaded();
    emit currentRowChanged(-1);
    // A reload drops the selection: a row chosen before is chosen no more.
    if (m_chosen != -1) {
        m_chosen = -1;
        emit rowChosen(-1);
    }
}

void ListGrid::updateFooters()
{
    QStringList texts(columns().size(), QString());
    for (int c = 0; c < columns().size(); ++c) {
        const ListFooter &f = columns()[c].footer;
        switch (f.kind) {
        case FooterKind::Text:
            texts[c] = f.text;
            break;
        case FooterKind::Count:
            texts[c] = QString::number(rowCount());
            break;
        case FooterKind::Sum: {
            texts[c] = m_model->sum(c).toShortString();
            break;
        }
        case FooterKind::None:
            break;
        }
    }
    m_footer->texts = texts;
    m_footer->update();
}

void ListGrid::setStatement(const QString &sql, const SqlParams &params) { run(sql, params); }

void ListGrid::reload()
{
    if (m_open)
        run(m_sql, m_params);
}

bool ListGrid::isOpen() const { return m_open; }

void ListGrid::titleClicked(int column)
{
    if (column < 0 || column >= columns().size() || !columns()[column].sortable) {
        updateSortIndicator();
        return;
    }
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    // The rows are all here: sorting them needs no statement. Footers count
    // and total the same rows, so they stay as they are.
    m_model->setSort(m_sortColumn, m_sortAscending);
    updateSortIndicator();
    if (m_open) {
        emit loaded();
        emit currentRowChanged(-1);
    }
    // Sorting drops the selection as a reload does.
    if (m_chosen != -1) {
        m_chosen = -1;
        emit rowChosen(-1);
    }
}

void ListGrid::setSortMarksInTitles(bool on)
{
    m_sortMarks = on;
    m_model->setSortMarks(on);
    updateSortIndicator();
}

void ListGrid::updateSortIndicator()
{
    QHeaderView *h = m_view->horizontalHeader();
    if (m_sortColumn < 0 || m_sortMarks) {
        h->setSortIndicatorShown(false);
        return;
    }
    h->setSortIndicatorShown(true);
    h->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ListGrid::setRowColourRule(RowColourRule rule)
{
    m_rowColour = std::move(rule);
    m_view->viewport()->update();
}

QColor ListGrid::rowColour(int row) const
{
    if (m_rowColour) {
        const auto c = m_rowColour(row);
        return c ? *c : QColor();
    }
    // Record numbers count from 1: the second, fourth, ... rows are shaded.
    return (row % 2 == 1) ? evenRecordColour() : QColor();
}

QAbstractTableModel *ListGrid::model() const { return m_model; }

int ListGrid::rowCount() const { return m_model->rowCount(); }

QVariant ListGrid::value(int row, const QString &field) const { return m_model->raw(row, columnOf(field)); }
QVariant ListGrid::value(int row, int column) const { return m_model->raw(row, column); }
QString ListGrid::text(int row, int column) const { return m_model->text(row, column); }

int ListGrid::currentRow() const
{
    const QModelIndex i = m_view->selectionModel()->currentIndex();
    if (!i.isValid() || !m_view->selectionModel()->isRowSelected(i.row(), {}))
        return -1;
    return i.row();
}

void ListGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        m_view->selectionModel()->clear();
        return;
    }
    int col = 0;
    while (col < columns().size() && !columns()[col].visible)
        ++col;
    m_view->selectionModel()->setCurrentIndex(m_model->index(row, col < columns().size() ? col : 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString ListGrid::footerText(int column) const { return m_footer->texts.value(column); }

QList<int> ListGrid::visibleColumns() const
{
    QList<int> out;
    QHeaderView *h = m_view->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            out.append(c);
    }
    return out;
}

void ListGrid::exportCell(int row, int column, ExportCell &out) const { m_model->exportCell(row, column, out); }

void ListGrid::exportRow(int row, const QList<int> &columns, ExportCell *out) const
{
    m_model->exportRow(row, columns, out);
}

QVariant ListGrid::exportValue(int row, int column) const
{
    if (m_model->mapsText(column))
        return m_model->text(row, column);
    return m_model->raw(row, column);
}
