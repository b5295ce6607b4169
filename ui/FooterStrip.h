#pragma once
// The footer row, drawn under the grid in step with its columns.
#include <QStringList>
#include <QWidget>

class ListGrid;
class QTableView;

class FooterStrip : public QWidget
{
public:
    FooterStrip(ListGrid *grid, QTableView *view);

    QStringList texts;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ListGrid *m_grid;
    QTableView *m_view;
};
