#include "AdminShared.h"
#include "ui/ListGrid.h"
#include "core/Database.h"
#include "core/Text.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

namespace Admin {

QList<Role> loadRoles(const QString &orderBy)
{
    QList<Role> out;
    for (const QSqlRecord &r : DM.rows(QStringLiteral("select id,name,allright from dict_role_right ") + orderBy))
        out.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString()});
    return out;
}

void setupGrid(QTableWidget *grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setWordWrap(false);
}

void shadeEvenRows(QTableWidget *grid)
{
    const QColor even = evenRecordColour();
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem *it = grid->item(r, c))
                it->setBackground(r % 2 == 1 ? QBrush(even) : QBrush());
}

void noDefaultButtons(QWidget *dialog)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

namespace {
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_action;
};
}

void onEnter(QWidget *widget, std::function<void()> action)
{
    widget->installEventFilter(new EnterFilter(widget, std::move(action)));
}

namespace {
class TypedKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            const QString t = k->text();
            // Keys that type nothing (arrows, Tab, Enter, Esc) and shortcuts pass.
            if (t.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                return false;
            if (t.size() == 1 && t.at(0).unicode() < 0x20)
                return false;
            return true;
        }
        // Text committed by an input method is typing too.
        return e->type() == QEvent::InputMethod;
    }
};
}

void choiceOnly(QComboBox *combo)
{
    combo->setEditable(false);
    combo->setAttribute(Qt::WA_InputMethodEnabled, false);
    combo->installEventFilter(new TypedKeyFilter(combo));
    // The open list searches by typed letters as well.
    combo->view()->installEventFilter(new TypedKeyFilter(combo->view()));
}

TitleSort::TitleSort(QTableWidget *grid, QStringList fields, Marks marks)
    : QObject(grid), m_grid(grid), m_fields(std::move(fields)), m_marks(marks)
{
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_titles << (m_grid->horizontalHeaderItem(c) ? m_grid->horizontalHeaderItem(c)->text() : QString());
    QHeaderView *h = m_grid->horizontalHeader();
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(m_marks == Marks::Indicator);
    if (m_marks == Marks::Indicator)
        h->setSortIndicator(-1, Qt::AscendingOrder);
    connect(h, &QHeaderView::sectionClicked, this, &TitleSort::clickTitle);
}

void TitleSort::clickTitle(int column)
{
    if (column < 0 || column >= m_fields.size() || m_fields[column].isEmpty()) {
        mark();
        return;
    }
    if (column == m_column)
        m_ascending = !m_ascending;
    else {
        m_column = column;
        m_ascending = true;
    }
    mark();
    emit changed();
}

QString TitleSort::orderBy() const
{
    if (m_column < 0)
        return {};
    return QStringLiteral(" order by %1   %2 ").arg(m_fields[m_column], m_ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

void TitleSort::mark()
{
    QHeaderView *h = m_grid->horizontalHeader();
    if (m_marks == Marks::Indicator) {
        // The header flips its own indicator on a click; keep it in step with the order.
        h->setSortIndicator(m_column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    // Only the sorted column carries a mark, so no title claims an order the list does not have.
    for (int c = 0; c < m_titles.size(); ++c) {
        QString t = m_titles[c];
        if (c == m_column)
            t += m_ascending ? QStringLiteral("▲") : QStringLiteral("▼");
        if (QTableWidgetItem *it = m_grid->horizontalHeaderItem(c))
            it->setText(t);
    }
}

} // namespace Admin
