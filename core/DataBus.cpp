#include "DataBus.h"
#include "Database.h"

DataBus &DataBus::instance()
{
    static DataBus bus;
    return bus;
}

void DataBus::notifyChanged(const QString &table)
{
    if (Transaction::active())
        Transaction::holdAnnouncement(table);
    else
        announce(table);
}
