/*
 * Shows and edits rows of typed values in a table with optional footers. LineModel holds the rows,
 * LineDelegate supplies the editors, and LineGrid wraps both with range checks, sorting and footer
 * texts. An operator's edit goes from the delegate to setData, which stores it, emits valueEdited
 * and renews the footers; a change by code goes through setValue, which stores and renews but
 * emits no valueEdited. Columns must be set before rows, because setting columns empties the grid.
 * Row numbers mean the order now shown, so a sort changes them.
 */
#include "LineGrid.h"
#include "FooterStrip.h"
#include "TitleRow.h"
#include "EntryDialog.h"
#include "core/Clock.h"
#include "core/Text.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {
// Shared by the cell text and the date editor, so a date looks the same while it is edited.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The first pair with the code wins; a code that is not in the list shows as blank, the same as an
// empty cell.
QString flagText(const FlagList &flags, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    const int code = v.toInt();
    for (const auto &f : flags) {
        if (f.first == code)
            return f.second;
    }
    return {};
}

// Empty is not the same as zero or false: those are values, with their own text, sort place and
// tick box.
bool isEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Cells may hold a Money or a plain whole number, which is taken as fen: 1250 becomes
// Money::fromFen(1250). Empty counts as zero, which lets sums run over unfilled cells.
Money moneyOf(const QVariant &v)
{
    if (isEmpty(v))
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return Money::fromFen(v.toLongLong());
}

// The shown text of a cell of the column.
QString cellText(const LineColumn &c, const QVariant &v)
{
    switch (c.kind) {
    case LineKind::Text:
        return v.toString();
    case LineKind::Money: {
        if (isEmpty(v))
            return {};
        const Money m = moneyOf(v);
        // With blankZero a zero amount looks like an empty cell, though the stored value stays
        // zero.
        return c.blankZero && m.isZero() ? QString() : m.toShortString();
    }
    case LineKind::Flag:
        return flagText(c.flags, v);
    case LineKind::Check:
        // The mark is for readers of the text, such as a print table; on screen the model gives no
        // text for a Check column and the view draws a tick box.
        return v.toBool() ? QStringLiteral("√") : QString();
    case LineKind::Date:
        return isEmpty(v) ? QString() : v.toDate().toString(kDateFormat);
    }
    return {};
}

// An alignment set on the column wins; otherwise the kind decides. The footer strip uses the same
// answer, so a total stands under its figures.
Qt::Alignment alignmentOf(const LineColumn &c)
{
    if (c.align)
        return c.align;
    switch (c.kind) {
    case LineKind::Money:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LineKind::Check:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Orders two cells of the column: empty cells first, then by the typed value.
int compareCells(const LineColumn &c, const QVariant &a, const QVariant &b)
{
    const bool ea = isEmpty(a), eb = isEmpty(b);
    // Gives -1 when just a is empty, 1 when just b is, and 0 when both are. A descending sort
    // turns the sign round, so empty cells then come last.
    if (ea || eb)
        return int(eb) - int(ea);
    switch (c.kind) {
    case LineKind::Money: {
        const qint64 x = moneyOf(a).fen(), y = moneyOf(b).fen();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case LineKind::Flag: {
        // Flags order by their code, not by the text shown for it.
        const int x = a.toInt(), y = b.toInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case LineKind::Check:
        return int(a.toBool()) - int(b.toBool());
    case LineKind::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case LineKind::Text:
        break;
    }
    // Numbers held in a text column (ids, counts) order as numbers.
    bool na = false, nb = false;
    const double x = a.toDouble(&na), y = b.toDouble(&nb);
    // Both values must be held as numbers: 9 then sorts before 10, while the strings "9" and "10"
    // are compared as text and "10" comes first.
    if (na && nb && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a.toString(), b.toString());
}
} // namespace

// The rows as typed values, one QVariantList per row.
class LineModel : public QAbstractTableModel
{
public:
    explicit LineModel(LineGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    QList<LineColumn> columns;
    QList<QVariantList> rows;
    // For each column, the Check column whose tick box it shows (itself for a
    // Check column), or -1.
    QList<int> boxOf;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    // A row may be shorter than the column list; the missing cells at its end read as empty. The
    // row itself must exist, which LineGrid checks before calling.
    QVariant cell(int row, int column) const
    {
        const QVariantList &r = rows.at(row);
        return column < r.size() ? r.at(column) : QVariant();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const LineColumn &c = columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            // The tick box already shows the state, so a "√" beside it would repeat it.
            if (c.kind == LineKind::Check)
                return {};
            return cellText(c, cell(index.row(), index.column()));
        case Qt::EditRole:
            return cell(index.row(), index.column());
        case Qt::CheckStateRole: {
            const int box = boxOf.at(index.column());
            if (box < 0)
                return {};
            const QVariant v = cell(index.row(), box);
            // An empty value draws no box at all, whereas false draws an unticked one. A row can
            // thus go without the choice.
            if (isEmpty(v))
                return {};
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(c));
        case Qt::BackgroundRole:
            if (const QColor colour = m_grid->cellColour(index.row(), index.column()); colour.isValid())
                return colour;
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < columns.size())
            return columns.at(section).title;
        if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && section < columns.size())
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        // The base class supplies the rest, among it the row numbers of the vertical header, which
        // start at 1.
        return QAbstractTableModel::headerData(section, o, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const LineColumn &c = columns.at(index.column());
        // A Check column never opens an editor; its value changes through the tick box alone.
        if (c.editable && c.kind != LineKind::Check)
            f |= Qt::ItemIsEditable;
        const int box = boxOf.at(index.column());
        // The right to tick belongs to the column that owns the box, not to the one that displays
        // it, so a read-only text column can still carry a working box.
        if (box >= 0 && columns.at(box).editable && !isEmpty(cell(index.row(), box)))
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // A value put in by code or by the operator's editor.
    void put(int row, int column, const QVariant &value)
    {
        // Short rows are filled up with empty cells first, so that the assignment has a place to
        // go. No editable flag is asked here and valueEdited is not emitted: both belong to
        // setData.
        QVariantList &r = rows[row];
        while (r.size() < columns.size())
            r << QVariant();
        r[column] = value;
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
        // A cell that shows this column's tick box is drawn again too.
        for (int c = 0; c < boxOf.size(); ++c)
            if (c != column && boxOf.at(c) == column)
                emit dataChanged(index(row, c), index(row, c));
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid())
            return false;
        const Qt::ItemFlags f = flags(index);
        int column = index.column();
        QVariant v = value;
        if (role == Qt::CheckStateRole) {
            if (!(f & Qt::ItemIsUserCheckable))
                return false;
            // From here on the change concerns the Check column, even if the click fell on another
            // column that shows its box; valueEdited reports the Check column too.
            column = boxOf.at(column);
            v = value.toInt() == Qt::Checked;
        } else if (role != Qt::EditRole || !(f & Qt::ItemIsEditable)) {
            return false;
        }
        const QVariant old = cell(index.row(), column);
        // An unchanged value is accepted without any signal. Emptiness is compared as well, so
        // going from empty to a value, or back, counts as a change even if QVariant finds the two
        // equal.
        if (v == old && isEmpty(v) == isEmpty(old))
            return true;
        put(index.row(), column, v);
        // The value is already stored when the signal goes out, so a slot can read it and set
        // other cells of the row. The footers come after, so that they include what the slot
        // changed.
        emit m_grid->valueEdited(index.row(), column);
        m_grid->updateFooters();
        return true;
    }

    void setColumns(const QList<LineColumn> &newColumns)
    {
        beginResetModel();
        columns = newColumns;
        boxOf.clear();
        for (const LineColumn &c : columns) {
            int box = -1;
            // The list grows by one entry per column, so its size here is the current column's own
            // number. With a text column whose check names the Check column after it, the result
            // is 1, 1; a name that matches no Check column leaves -1.
            if (c.kind == LineKind::Check)
                box = int(boxOf.size());
            else if (!c.check.isEmpty())
                for (int i = 0; i < columns.size(); ++i)
                    if (columns.at(i).field == c.check && columns.at(i).kind == LineKind::Check)
                        box = i;
            boxOf << box;
        }
        // Row values are placed by column number, so rows made for the former columns would land
        // under the wrong titles.
        rows.clear();
        endResetModel();
    }

    void reset(QList<QVariantList> &&newRows)
    {
        beginResetModel();
        rows = std::move(newRows);
        endResetModel();
    }

    void insert(int before, const QVariantList &values)
    {
        // The begin call must come before the list changes and the end call after it, or the
        // view's row count and selection no longer match the data. The position is checked by
        // insertRow.
        beginInsertRows({}, before, before);
        rows.insert(before, values);
        endInsertRows();
    }

    void remove(int row)
    {
        beginRemoveRows({}, row, row);
        rows.removeAt(row);
        endRemoveRows();
    }

    // Orders the rows by one column, keeping ties in their order.
    void sortBy(int column, bool ascending)
    {
        const LineColumn &c = columns.at(column);
        QList<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int cmp = compareCells(c, cell(a, column), cell(b, column));
            // Descending tests for greater instead of reversing an ascending result, so equal rows
            // keep their order in both directions.
            return ascending ? cmp < 0 : cmp > 0;
        });
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Read after the signal above, because the selection model may add persistent indexes in
        // answer to it; those must be moved too.
        const QModelIndexList before = persistentIndexList();
        QList<int> newRowOf(rows.size());
        QList<QVariantList> sorted;
        sorted.reserve(rows.size());
        for (int i = 0; i < order.size(); ++i) {
            // Turns the order round, from old row to new row. Values 30, 10, 20 give order 1, 2, 0
            // and newRowOf 2, 0, 1, so an index on the old row 0 moves to row 2.
            newRowOf[order.at(i)] = i;
            // Each old row occurs once in the order, so none is read again after it has been moved
            // out.
            sorted << std::move(rows[order.at(i)]);
        }
        rows = std::move(sorted);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before)
            after << index(newRowOf.at(i.row()), i.column());
        // Keeps the current row and the selection on the same record rather than on the same row
        // number.
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    LineGrid *m_grid;
};

namespace {
// The editors of the typed columns.
class LineDelegate : public QStyledItemDelegate
{
public:
    explicit LineDelegate(LineModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const LineColumn &c = m_model->columns.at(index.column());
        switch (c.kind) {
        case LineKind::Flag: {
            auto *box = new QComboBox(parent);
            // The code travels with the text as the item's data, where setEditorData looks it up
            // and setModelData reads it back.
            for (const auto &f : c.flags)
                box->addItem(f.second, f.first);
            // A flag picked from the list applies at once: what follows from it
            // (amounts, footers) is shown without leaving the cell first.
            auto *self = const_cast<LineDelegate *>(this);
            // The activated signal comes from the operator's choice and not from setCurrentIndex,
            // so filling the box in setEditorData does not commit and close it.
            connect(box, &QComboBox::activated, self, [self, box] {
                emit self->commitData(box);
                emit self->closeEditor(box);
            });
            return box;
        }
        case LineKind::Date: {
            auto *edit = new QDateEdit(parent);
            edit->setDisplayFormat(kDateFormat);
            edit->setCalendarPopup(true);
            return edit;
        }
        case LineKind::Money: {
            auto *edit = new QLineEdit(parent);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            NumberKeys::install(edit, NumberKeys::Point | NumberKeys::Minus);
            return edit;
        }
        case LineKind::Text:
        case LineKind::Check:
            break;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const LineColumn &c = m_model->columns.at(index.column());
        const QVariant v = m_model->cell(index.row(), index.column());
        switch (c.kind) {
        case LineKind::Flag: {
            auto *box = static_cast<QComboBox *>(editor);
            // An empty cell opens with nothing chosen; a code missing from the list does too, as
            // findData then returns -1.
            box->setCurrentIndex(isEmpty(v) ? -1 : box->findData(v.toInt()));
            return;
        }
        case LineKind::Date:
            // A date editor cannot be blank, so an empty cell starts at today's date, and
            // committing it untouched stores that date.
            static_cast<QDateEdit *>(editor)->setDate(isEmpty(v) ? Clock::today() : v.toDate());
            return;
        case LineKind::Money:
            // A zero is written out here even in a blankZero column, so the operator can tell it
            // from an empty cell.
            static_cast<QLineEdit *>(editor)->setText(isEmpty(v) ? QString() : moneyOf(v).toShortString());
            return;
        case LineKind::Text:
        case LineKind::Check:
            break;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const LineColumn &c = m_model->columns.at(index.column());
        switch (c.kind) {
        case LineKind::Flag: {
            const QVariant code = static_cast<QComboBox *>(editor)->currentData();
            // With nothing chosen there is no code, and the cell keeps its value.
            if (code.isValid())
                model->setData(index, code.toInt(), Qt::EditRole);
            return;
        }
        case LineKind::Date:
            model->setData(index, static_cast<QDateEdit *>(editor)->date(), Qt::EditRole);
            return;
        case LineKind::Money: {
            const QString typed = Text::trim(static_cast<QLineEdit *>(editor)->text());
            // Clearing the field makes the cell empty, not zero.
            if (typed.isEmpty()) {
                model->setData(index, QVariant(), Qt::EditRole);
                return;
            }
            // A text that is no amount leaves the cell as it was.
            if (const auto m = Money::parse(typed))
                model->setData(index, QVariant::fromValue(*m), Qt::EditRole);
            else
                QApplication::beep();
            return;
        }
        case LineKind::Text:
            model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
            return;
        case LineKind::Check:
            break;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    LineModel *m_model;
};
} // namespace

LineGrid::LineGrid(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The model has to exist before the view, the delegate and the footer strip, which all use it.
    m_model = new LineModel(this);
    m_view = new QTableView(this);
    // Headers set up as the view's own are (a click selects a row).
    m_view->setHorizontalHeader(new TitleRow(Qt::Horizontal, m_view));
    m_view->setVerticalHeader(new TitleRow(Qt::Vertical, m_view));
    m_view->verticalHeader()->setSectionsClickable(true);
    m_view->verticalHeader()->setHighlightSections(true);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new LineDelegate(m_model, m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_view->setWordWrap(false);
    // Row height follows the font, with 8 pixels to spare, and is fixed so that the operator
    // cannot drag it.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    lay->addWidget(m_view, 1);
    // The alignment is looked up when the strip asks for it, so it follows columns set later.
    m_footer = new FooterStrip(this, m_view, [this](int c) { return alignmentOf(m_model->columns.at(c)); });
    m_footer->hide();
    lay->addWidget(m_footer);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &LineGrid::titleClicked);
    // Connected after setModel, since that call gives the view a new selection model and a
    // connection to the former one would be lost. Slots get -1 when no row is current.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) { emit currentRowChanged(cur.isValid() ? cur.row() : -1); });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { emit rowDoubleClicked(i.row()); });
}

void LineGrid::setColumns(const QList<LineColumn> &columns)
{
    // The model goes first: the view can hide, size or stretch a column only once the model
    // reports it.
    m_model->setColumns(columns);
    QHeaderView *h = m_view->horizontalHeader();
    bool anyFooter = false;
    for (int c = 0; c < columns.size(); ++c) {
        const LineColumn &col = columns.at(c);
        m_view->setColumnHidden(c, !col.visible);
        m_view->setColumnWidth(c, col.width);
        h->setSectionResizeMode(c, col.stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
        anyFooter = anyFooter || col.footer.kind != FooterKind::None;
    }
    // One text per column must be in place before afterReset, as updateFooters writes to them by
    // column number. The strip's visibility is set first too, because updateFooters does nothing
    // while it is hidden.
    m_footer->texts = QStringList(columns.size(), QString());
    m_footer->setVisible(anyFooter);
    m_sortColumn = -1;
    m_sortAscending = true;
    afterReset();
}

const QList<LineColumn> &LineGrid::columns() const
{
    return m_model->columns;
}

int LineGrid::columnOf(const QString &field) const
{
    for (int c = 0; c < m_model->columns.size(); ++c) {
        if (m_model->columns.at(c).field == field)
            return c;
    }
    // The callers' range checks treat -1 as no column, so an unknown field reads as empty and a
    // write to it is dropped.
    return -1;
}

QAbstractItemModel *LineGrid::model() const
{
    return m_model;
}

void LineGrid::setRows(const QList<QVariantList> &rows)
{
    setRows(QList<QVariantList>(rows));
}

void LineGrid::setRows(QList<QVariantList> &&rows)
{
    // New rows stay in the order given, so the former sort mark must go. The next click on any
    // sortable title then starts ascending.
    m_sortColumn = -1;
    m_sortAscending = true;
    m_model->reset(std::move(rows));
    afterReset();
}

void LineGrid::afterReset()
{
    updateSortIndicator();
    updateFooters();
}

QList<QVariantList> LineGrid::rows() const
{
    return m_model->rows;
}

QVariantList LineGrid::row(int row) const
{
    return row >= 0 && row < m_model->rows.size() ? m_model->rows.at(row) : QVariantList();
}

int LineGrid::rowCount() const
{
    return int(m_model->rows.size());
}

void LineGrid::appendRow(const QVariantList &values)
{
    insertRow(rowCount(), values);
}

void LineGrid::insertRow(int before, const QVariantList &values)
{
    // A position equal to the row count is allowed and appends. The row stays where it is put,
    // even if the grid is sorted at the moment.
    if (before < 0 || before > rowCount())
        return;
    m_model->insert(before, values);
    updateFooters();
}

void LineGrid::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_model->remove(row);
    updateFooters();
}

QVariant LineGrid::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_model->columns.size())
        return {};
    return m_model->cell(row, column);
}

QVariant LineGrid::value(int row, const QString &field) const
{
    return value(row, columnOf(field));
}

void LineGrid::setValue(int row, const QString &field, const QVariant &value)
{
    setValue(row, columnOf(field), value);
}

void LineGrid::setValue(int row, int column, const QVariant &value)
{
    // A position outside the grid is ignored. Inside it, the write also works on columns the
    // operator cannot edit.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_model->columns.size())
        return;
    m_model->put(row, column, value);
    updateFooters();
}

// An empty cell, an unknown field or a row out of range gives zero; use value where the difference
// matters.
Money LineGrid::money(int row, const QString &field) const
{
    return moneyOf(value(row, field));
}

// No value tells an empty cell apart from a flag whose code is 0.
std::optional<int> LineGrid::flag(int row, const QString &field) const
{
    const QVariant v = value(row, field);
    if (isEmpty(v))
        return std::nullopt;
    return v.toInt();
}

bool LineGrid::checked(int row, const QString &field) const
{
    return value(row, field).toBool();
}

QDate LineGrid::date(int row, const QString &field) const
{
    const QVariant v = value(row, field);
    return isEmpty(v) ? QDate() : v.toDate();
}

QString LineGrid::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_model->columns.size())
        return {};
    return cellText(m_model->columns.at(column), m_model->cell(row, column));
}

QString LineGrid::text(int row, const QString &field) const
{
    return text(row, columnOf(field));
}

int LineGrid::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void LineGrid::setCurrentRow(int row)
{
    // A row outside the grid clears the current row, which currentRowChanged then reports as -1.
    if (row < 0 || row >= rowCount()) {
        m_view->setCurrentIndex({});
        return;
    }
    // The first visible column, so the row is selected where the operator sees it.
    int column = 0;
    while (column < m_model->columns.size() && m_view->isColumnHidden(column))
        ++column;
    // If all columns are hidden the search runs one past the end and is held at the last one.
    // Without any columns this gives -1, an invalid index, and no row becomes current.
    m_view->setCurrentIndex(m_model->index(row, std::min(column, int(m_model->columns.size()) - 1)));
}

void LineGrid::titleClicked(int column)
{
    if (column < 0 || column >= m_model->columns.size() || !m_model->columns.at(column).sortable)
        return;
    // A second click on the same title turns the order round; another title starts ascending.
    // Clicks on columns 2, 2, 3 sort ascending, descending, ascending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    m_model->sortBy(column, m_sortAscending);
    updateSortIndicator();
}

void LineGrid::updateSortIndicator()
{
    QHeaderView *h = m_view->horizontalHeader();
    h->setSortIndicatorShown(m_sortColumn >= 0);
    h->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void LineGrid::updateFooters()
{
    // Asks whether the strip would show within this widget, not whether it is on screen now, so
    // totals are also worked out before the window opens.
    if (!m_footer->isVisibleTo(this))
        return;
    for (int c = 0; c < m_model->columns.size(); ++c) {
        const LineColumn &col = m_model->columns.at(c);
        switch (col.footer.kind) {
        case FooterKind::None:
            m_footer->texts[c].clear();
            break;
        case FooterKind::Text:
            m_footer->texts[c] = col.footer.text;
            break;
        case FooterKind::Count:
            m_footer->texts[c] = QString::number(rowCount());
            break;
        // The total is made anew from all rows at each call. Many rows are therefore cheaper to
        // hand over in one setRows than by repeated appendRow, which adds everything up each time.
        case FooterKind::Sum: {
            Money sum;
            for (int r = 0; r < rowCount(); ++r)
                sum += moneyOf(m_model->cell(r, c));
            m_footer->texts[c] = sum.toShortString();
            break;
        }
        }
    }
    m_footer->update();
}

QString LineGrid::footerText(int column) const
{
    return column >= 0 && column < m_footer->texts.size() ? m_footer->texts.at(column) : QString();
}

QString LineGrid::footerText(const QString &field) const
{
    return footerText(columnOf(field));
}

void LineGrid::setFooterText(const QString &field, const QString &text)
{
    const int c = columnOf(field);
    if (c < 0)
        return;
    // Replaces a count or sum in that column, so later edits no longer change the text. It lasts
    // until the next call or setColumns.
    m_model->columns[c].footer = {FooterKind::Text, text};
    updateFooters();
}

bool LineGrid::hasFooter() const
{
    return m_footer->isVisibleTo(this);
}

ardvale::PrintTable LineGrid::printTable(const QString &name) const
{
    QList<int> shown;
    for (int c = 0; c < m_model->columns.size(); ++c) {
        if (m_model->columns.at(c).visible)
            shown << c;
    }
    ardvale::PrintTable t;
    t.name = name;
    // One more than the data, for the titles in row 0. With three rows t.rows is 4, and cell(1, 0)
    // gives the first row's text in the first visible column.
    t.rows = rowCount() + 1;
    t.columns = int(shown.size());
    // The texts are fetched when the table is read, not now, so the grid must outlive the table
    // and keep its columns. The row count, by contrast, is fixed here.
    t.cell = [this, shown](int row, int column) {
        const int c = shown.at(column);
        return row == 0 ? m_model->columns.at(c).title : text(row - 1, c);
    };
    return t;
}

// The same layout for a ListGrid: titles in row 0, then the data rows, visible columns only. The
// pointer is held in the cell function, so that grid too must live as long as the table.
ardvale::PrintTable listPrintTable(const ListGrid &grid, const QString &name)
{
    const QList<int> shown = grid.visibleColumns();
    ardvale::PrintTable t;
    t.name = name;
    t.rows = grid.rowCount() + 1;
    t.columns = int(shown.size());
    const ListGrid *g = &grid;
    t.cell = [g, shown](int row, int column) {
        const int c = shown.at(column);
        return row == 0 ? g->columns().at(c).title : g->text(row - 1, c);
    };
    return t;
}

void LineGrid::setCellColourRule(CellColourRule rule)
{
    m_cellColour = std::move(rule);
    // The model asks the rule while cells are painted, so a repaint is enough to apply a new one;
    // the data has not changed.
    m_view->viewport()->update();
}

// An invalid colour means no background of its own, which is also the answer when no rule is set.
QColor LineGrid::cellColour(int row, int column) const { return m_cellColour ? m_cellColour(row, column) : QColor(); }
