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

void FooterStrip::paintEvent(QPaintEvent *)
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
        const Qt::Alignment a = m_alignmentOf(c);
        p.drawText(r.adjusted(4, 0, -4, 0), int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                   p.fontMetrics().elidedText(texts.at(c), Qt::ElideRight, r.width() - 8));
    }
}
