#pragma once
// The footer row, drawn under a grid's view in step with its columns (both
// the list grid and the line grid): one text a column, aligned as the
// column's cells are.
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTableView;

class FooterStrip : public QWidget
{
public:
    using Alignment = std::function<Qt::Alignment(int column)>;
    FooterStrip(QWidget *grid, QTableView *view, Alignment alignmentOf);

    QStringList texts;

    // The columns each text is drawn across, first to last: its own, and
    // where it does not fit there, as many of the empty cells after it as it
    // needs (a total under a narrow column), so that no total is cut short
    // while there is room beside it. `hidden` tells a hidden column; `fits`
    // whether a text fits the cells first to last. One span per shown
    // column, in order; a cell a text spills over belongs to that text.
    struct Span
    {
        int first = 0;
        int last = 0;
        bool operator==(const Span &) const = default;
    };
    static QList<Span> spans(const QStringList &texts, const std::function<bool(int)> &hidden,
                             const std::function<bool(int first, int last)> &fits);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_grid;
    QTableView *m_view;
    Alignment m_alignmentOf;
};
