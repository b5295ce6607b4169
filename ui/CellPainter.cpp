#include "CellPainter.h"
#include "ListModel.h"
#include <QApplication>
#include <QPainter>
#include <map>

CellPainter::CellPainter(ListGrid *grid, ListModel *model) : QStyledItemDelegate(grid), m_grid(grid), m_model(model) {}

void CellPainter::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row(), col = index.column();
    const QStyle::State state = option.state;
    const QPalette::ColorGroup group = !(state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : !(state & QStyle::State_Active) ? QPalette::Inactive
                                                                         : QPalette::Normal;
    const bool selected = state & QStyle::State_Selected;
    if (selected) {
        p->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else {
        const QColor c = m_grid->rowColour(row);
        if (c.isValid())
            p->fillRect(option.rect, c);
    }

    QString text = m_model->text(row, col);
    if (!text.isEmpty()) {
        // A cell is one line: line breaks read as spaces.
        for (QChar &ch : text)
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::LineSeparator ||
                ch == QChar::ParagraphSeparator)
                ch = QLatin1Char(' ');
        drawText(p, option, text, group, selected, m_model->columns().at(col).align);
    }

    if (state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = option.rect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        const QWidget *w = option.widget;
        (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, w);
    }
}

void CellPainter::drawText(QPainter *p, const QStyleOptionViewItem &option, const QString &text, QPalette::ColorGroup group,
                           bool selected, Qt::Alignment align) const
{
    if (!m_laid || option.font != m_font) {
        m_font = option.font;
        m_laid = &laidIn(m_font);
    }
    // The style's margin beside a cell's text.
    if (m_margin < 0) {
        const QWidget *w = option.widget;
        m_margin = (w ? w->style() : QApplication::style())->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    }
    const QRect area = option.rect.adjusted(m_margin, 0, -m_margin, 0);
    if (area.width() <= 0)
        return;
    // The texts of the rows on screen; a list scrolled far enough starts afresh.
    if (m_laid->size() > 8192)
        m_laid->clear();
    Laid &laid = (*m_laid)[text];
    if (laid.whole.text().isEmpty()) {
        laid.whole = prepared(text, option.font);
    }
    const QStaticText *shown = &laid.whole;
    if (laid.whole.size().width() > area.width()) {
        if (laid.cutWidth != area.width()) {
            laid.cut = prepared(QFontMetrics(option.font).elidedText(text, Qt::ElideRight, area.width()), option.font);
            laid.cutWidth = area.width();
        }
        shown = &laid.cut;
    }
    const QSizeF size = shown->size();
    qreal x = area.left();
    if (align & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    else if (align & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    const qreal y = area.top() + (area.height() - size.height()) / 2;
    p->save();
    p->setClipRect(area, Qt::IntersectClip);
    p->setFont(option.font);
    p->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    p->drawStaticText(QPointF(x, y), *shown);
    p->restore();
}

CellPainter::LaidTexts &CellPainter::laidIn(const QFont &font)
{
    // Grids draw in one font or a few; each font's texts are kept apart,
    // under the font's full description. Every painter keeps a pointer to
    // its font's texts, so they must stay where they are when another font
    // is added: a map's entries never move (a QHash's do when it grows).
    static std::map<QString, LaidTexts> byFont;
    return byFont[font.key()];
}

QStaticText CellPainter::prepared(const QString &text, const QFont &font)
{
    QStaticText st(text);
    st.setTextFormat(Qt::PlainText);
    st.prepare(QTransform(), font);
    return st;
}
