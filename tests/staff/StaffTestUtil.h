#pragma once
// The hands the staff tests drive their windows and grids with; the staff
// itself stands in the home fixture.
#include "GridHands.h"
#include "HomeFixture.h"
#include "ListTestUtil.h"
#include "ShellFixture.h"
#include "core/Database.h"
#include "staff/StaffQuery.h"
#include "ui/ListGrid.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>

inline int rowOfId(const ListGrid *g, qint64 id)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, "id").toLongLong() == id)
            return r;
    return -1;
}


