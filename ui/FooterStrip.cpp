/*
 * Paints a row of texts in step with a table's columns. Header and scroll bar signals only
 * schedule a repaint; paintEvent then reads the current column positions, asks spans which cells
 * each text covers and draws one rectangle per span. Assigning texts schedules nothing, so the
 * caller must call update() afterwards.
 */
#include "FooterStrip.h"
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

FooterStrip::FooterStrip(QWidget *grid, QTableView *view, Alignment alignmentOf)
    : QWidget(grid), m_grid(grid), m_view(view), m_alignmentOf(std::move(alignmentOf))
{
    setFixedHeight(fontMetrics().height() + 8);
    QHeaderView *h = view->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(h, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    connect(h, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

// Walks the columns once, left to right, widening a text one empty cell at a time. With texts
// "1234", "", "", "5", column 1 hidden and the first text fitting only once column 2 is added, the
// result is {0,2}, {3,3}.
QList<FooterStrip::Span> FooterStrip::spans(const QStringList &texts, const std::function<bool(int)> &hidden,
                                            const std::function<bool(int, int)> &fits)
{
    QList<Span> out;
    const int n = int(texts.size());
    for (int c = 0; c < n;) {
        if (hidden(c)) {
            ++c;
            continue;
        }
        Span s{c, c};
        if (!texts.at(c).isEmpty() && !fits(c, c)) {
            for (int d = c + 1; d < n; ++d) {
                // A hidden column never stops the spread, even when it holds a text.
                if (hidden(d))
                    continue;
                // The span keeps the cells gained so far although the text still does not fit;
                // paintEvent then elides it.
                if (!texts.at(d).isEmpty())
                    break;
                s.last = d;
                if (fits(c, d))
                    break;
            }
        }
        out << s;
        c = s.last + 1;
    }
    return out;
}

void FooterStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QHeaderView *h = m_view->horizontalHeader();
    // The viewport is no descendant of the strip: map both through the grid they share.
    const int offset = m_view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - mapTo(m_grid, QPoint(0, 0)).x();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    const QFontMetrics fm = p.fontMetrics();
    auto area = [&](int first, int last) {
        const int left = offset + h->sectionViewportPosition(first);
        const int right = offset + h->sectionViewportPosition(last) + h->sectionSize(last);
        return QRect(left, 0, right - left, height());
    };
    // Columns the user has moved keep each text in its own cell.
    const bool moved = h->sectionsMoved();
    const QList<Span> spans = FooterStrip::spans(
        texts, [h](int c) { return h->isSectionHidden(c); },
        [&](int first, int last) {
            // Reporting a fit stops spans from spreading, because after a move the next index need
            // not be the next column on screen. The 8 pixels are the 4 pixel margins on both sides
            // of the drawn text.
            return moved || fm.horizontalAdvance(texts.at(first)) <= area(first, last).width() - 8;
        });
    for (const Span &s : spans) {
        const QRect r = area(s.first, s.last);
        if (r.right() < 0 || r.left() > width())
            continue;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(palette().color(QPalette::WindowText));
        // A text spread over the cells after its own starts where its column does.
        const Qt::Alignment a = s.last > s.first ? Qt::AlignLeft : m_alignmentOf(s.first);
        p.drawText(r.adjusted(4, 0, -4, 0), int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                   fm.elidedText(texts.at(s.first), Qt::ElideRight, r.width() - 8));
    }
}
