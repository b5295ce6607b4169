#pragma once
// The footer row, drawn under a grid's view in step with its columns (both
// the list grid and the line grid): one text a column, aligned as the
// column's cells are.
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

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_grid;
    QTableView *m_view;
    Alignment m_alignmentOf;
};
