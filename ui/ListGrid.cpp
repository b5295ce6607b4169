#include "ListGrid.h"
#include "core/Text.h"
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <cmath>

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
    PickList out;
    QSqlQuery q = DM.exec(sql, params);
    while (q.next())
        out.append({q.value(0), q.value(1).toString()});
    return out;
}

// ---------------------------------------------------------------------------
// The model: every row of the statement, read once, kept as a flat array.
// Reading the whole result at once is what counting, footers, shading by
// record number and exports need (SQLite reports no size), and a forward-only
// read is the quickest way to get it.
class ListModel : public QAbstractTableModel
{
public:
    explicit ListModel(ListGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    void setColumns(const QList<ListColumn> &cols)
    {
        beginResetModel();
        m_columns = cols;
        m_cells.clear();
        m_rows = 0;
        m_pick.clear();
        endResetModel();
    }

    // Reads all rows into new storage; only a complete read replaces the rows shown.
    void load(QSqlQuery &q)
    {
        const QSqlRecord rec = q.record();
        QList<int> index;
        for (const ListColumn &c : m_columns)
            index.append(c.field.isEmpty() ? -1 : rec.indexOf(c.field));
        const int n = int(m_columns.size());
        QList<QVariant> cells;
        int rows = 0;
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                cells.append(index[i] >= 0 ? q.value(index[i]) : QVariant());
            ++rows;
        }
        beginResetModel();
        m_cells = std::move(cells);
        m_rows = rows;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant raw(int row, int col) const
    {
        if (row < 0 || row >= m_rows || col < 0 || col >= m_columns.size())
            return {};
        return m_cells.at(qsizetype(row) * m_columns.size() + col);
    }

    bool mapsText(int col) const { return m_pick.contains(col) || bool(m_columns.at(col).format); }

    QString text(int row, int col) const
    {
        const QVariant v = raw(row, col);
        if (col < 0 || col >= m_columns.size())
            return {};
        auto p = m_pick.constFind(col);
        if (p != m_pick.constEnd())
            return v.isNull() ? QString() : p->value(v.toString());
        if (m_columns.at(col).format)
            return m_columns.at(col).format(v);
        return v.toString();
    }

    QVariant data(const QModelIndex &idx, int role) const override
    {
        if (!idx.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return text(idx.row(), idx.column());
        case Qt::BackgroundRole: {
            const QColor c = m_grid->rowColour(idx.row());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_columns.at(idx.column()).align);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return QString(m_columns.at(section).title).replace(QLatin1Char('|'), QLatin1Char('\n'));
        return QAbstractTableModel::headerData(section, o, role);
    }

    Qt::ItemFlags flags(const QModelIndex &idx) const override
    {
        return idx.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void setPick(int col, const PickList &pick)
    {
        QHash<QString, QString> map;
        for (const auto &p : pick)
            map.insert(p.first.toString(), p.second);
        m_pick.insert(col, map);
        if (m_rows > 0)
            emit dataChanged(index(0, col), index(m_rows - 1, col));
    }

    const QList<ListColumn> &columns() const { return m_columns; }

private:
    ListGrid *m_grid;
    QList<ListColumn> m_columns;
    QList<QVariant> m_cells;
    int m_rows = 0;
    QHash<int, QHash<QString, QString>> m_pick;
};

// ---------------------------------------------------------------------------
// The footer row, drawn under the grid in step with its columns.
class FooterStrip : public QWidget
{
public:
    FooterStrip(ListGrid *grid, QTableView *view) : QWidget(grid), m_grid(grid), m_view(view)
    {
        setFixedHeight(fontMetrics().height() + 8);
        QHeaderView *h = view->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
        connect(h, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
        connect(h, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }

    QStringList texts;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        QHeaderView *h = m_view->horizontalHeader();
        // The viewport is no descendant of the strip: map both through the grid they share.
        const int offset = m_view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - mapTo(m_grid, QPoint(0, 0)).x();
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        for (int c = 0; c < texts.size(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QRect r(offset + h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
            if (r.right() < 0 || r.left() > width())
                continue;
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(palette().color(QPalette::WindowText));
            const Qt::Alignment a = m_grid->columns().at(c).align;
            p.drawText(r.adjusted(4, 0, -4, 0), int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                       p.fontMetrics().elidedText(texts.at(c), Qt::ElideRight, r.width() - 8));
        }
    }

private:
    ListGrid *m_grid;
    QTableView *m_view;
};

// ---------------------------------------------------------------------------

ListGrid::ListGrid(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_view = new QTableView(this);
    m_model = new ListModel(this);
    m_view->setModel(m_model);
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
    m_footer = new FooterStrip(this, m_view);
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
        QSqlQuery q = DM.exec(executedStatement(), params);
        m_model->load(q);
    } catch (...) {
        m_sql = oldSql;
        m_params = oldParams;
        throw;
    }
    m_open = true;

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
            double sum = 0;
            for (int r = 0; r < rowCount(); ++r)
                sum += m_model->raw(r, c).toDouble();
            texts[c] = (std::floor(sum) == sum && std::abs(sum) < 1e15) ? QString::number(qint64(sum))
                                                                       : QString::number(sum, 'f', 2);
            break;
        }
        case FooterKind::None:
            break;
        }
    }
    m_footer->texts = texts;
    m_footer->update();
    emit loaded();
    emit currentRowChanged(-1);
    // A reload drops the selection: a row chosen before is chosen no more.
    if (m_chosen != -1) {
        m_chosen = -1;
        emit rowChosen(-1);
    }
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
    const int oldColumn = m_sortColumn;
    const bool oldAscending = m_sortAscending;
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    try {
        if (m_open)
            run(m_sql, m_params);
    } catch (...) {
        m_sortColumn = oldColumn;
        m_sortAscending = oldAscending;
        updateSortIndicator();
        throw;
    }
    updateSortIndicator();
}

void ListGrid::updateSortIndicator()
{
    QHeaderView *h = m_view->horizontalHeader();
    if (m_sortColumn < 0) {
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

QVariant ListGrid::exportValue(int row, int column) const
{
    if (m_model->mapsText(column))
        return m_model->text(row, column);
    return m_model->raw(row, column);
}
