#pragma once
// Draws the grid's cells: the row's colour or the selection, then the text on
// one line, cut with "…" where it does not fit. The style's own item drawing
// lays each text out three times per paint; here a text is laid out once and
// drawn from its cached glyphs on every later paint, which is what keeps
// opening and refreshing a list close to the cost of the statement itself.
// The laid-out texts are shared by every grid of the program in the same
// font, so a list opened again, or another list showing the same names and
// dates, finds its texts laid out already.
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class ListGrid;
class ListModel;

class CellPainter : public QStyledItemDelegate
{
public:
    CellPainter(ListGrid *grid, ListModel *model);

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Laid
    {
        QStaticText whole;
        int cutWidth = -1; // the width the cut text was made for
        QStaticText cut;
    };
    using LaidTexts = QHash<QString, Laid>;
    // The texts laid out in a font, shared by every grid drawing in it.
    static LaidTexts &laidIn(const QFont &font);

    void drawText(QPainter *p, const QStyleOptionViewItem &option, const QString &text, QPalette::ColorGroup group,
                  bool selected, Qt::Alignment align) const;

    static QStaticText prepared(const QString &text, const QFont &font);

    ListGrid *m_grid;
    ListModel *m_model;
    mutable LaidTexts *m_laid = nullptr;
    mutable QFont m_font;
    mutable int m_margin = -1;
};
