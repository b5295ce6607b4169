/*
 * Stretches the chosen columns of a grid over the width the other columns leave free. One object,
 * a child of the grid, listens to the view's viewport, the header and the grid's loaded signal,
 * and each of them can start the same fitting pass. The pass works from widths noted at
 * construction, so repeated passes do not build on each other's results.
 */
#include "SpareRoom.h"
#include "ListGrid.h"
#include <QEvent>
#include <QHeaderView>
#include <QStringList>

namespace {
class SpareRoom : public QObject
{
public:
    SpareRoom(ListGrid *grid, const QStringList &fields) : QObject(grid), m_grid(grid)
    {
        // A field the grid lacks is skipped; the two lists grow together, so an index means the
        // same column in both.
        for (const QString &f : fields)
            if (const int c = grid->columnOf(f); c >= 0) {
                m_columns << c;
                m_least << grid->columns().at(c).width;
            }
        QTableView *v = grid->view();
        v->viewport()->installEventFilter(this);
        connect(v->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
            if (!m_fitting && !m_columns.contains(column))
                fit();
        });
        connect(grid, &ListGrid::loaded, this, &SpareRoom::fit);
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Resize && watched == m_grid->view()->viewport())
            fit();
        return false;
    }

private:
    void fit()
    {
        QHeaderView *h = m_grid->view()->horizontalHeader();
        int others = 0, least = 0;
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c) && !m_columns.contains(c))
                others += h->sectionSize(c);
        for (int i = 0; i < m_columns.size(); ++i)
            if (!h->isSectionHidden(m_columns[i]))
                least += m_least[i];
        // With no chosen column shown there is nothing to share out, and a zero here would break
        // the division below.
        if (least == 0)
            return;
        const int room = std::max(least, m_grid->view()->viewport()->width() - others);
        // resizeSection emits sectionResized at once; the flag keeps that handler from starting a
        // nested pass if another section changes width meanwhile.
        m_fitting = true;
        QList<int> shown;
        for (int i = 0; i < m_columns.size(); ++i)
            if (!h->isSectionHidden(m_columns[i]))
                shown << i;
        // The view's own measure of the rows it shows (public on the item view).
        const QAbstractItemView *v = m_grid->view();
        int given = 0;
        // With least widths 100 and 200 and room 500, the first gets 500 * 100 / 300 = 166 and the
        // last 334.
        for (int k = 0; k < shown.size(); ++k) {
            const int i = shown[k];
            // The last one takes what rounding left, so the row ends at the view's edge.
            const int share = k + 1 == shown.size() ? room - given : room * m_least[i] / least;
            given += share;
            // Without room to spare (the list scrolls anyway) a text still
            // shows whole up to half the view's width.
            const int text = std::min(v->sizeHintForColumn(m_columns[i]), v->viewport()->width() / 2);
            h->resizeSection(m_columns[i], std::max(share, text));
        }
        m_fitting = false;
    }

    ListGrid *m_grid;
    QList<int> m_columns;
    QList<int> m_least;
    bool m_fitting = false;
};
}

void giveSpareRoom(ListGrid *grid, const QStringList &fields) { new SpareRoom(grid, fields); }
