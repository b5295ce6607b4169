#pragma once
// Columns of a list that take the room the grid has to spare. A column of
// long free text (a cause, a memo, points to watch) keeps its own width as
// the least it gets, and widens to fill the view beside the other columns, so
// its text is not cut while the view still has room; several such columns
// share the room in proportion to their own widths. Where the list is wider
// than its view anyway, such a column widens to its longest text shown, up to
// half the view. The widths follow the view: a resized window, a column the
// operator drags, a reload.
#include <QStringList>

class ListGrid;

void giveSpareRoom(ListGrid *grid, const QStringList &fields);
