/*
 * Builds the one shared bus on the first call.
 */
#include "DataBus.h"

DataBus &DataBus::instance()
{
    static DataBus bus;
    return bus;
}
