#include "ResidentsWindows.h"
#include "BedChange.h"
#include "ResidentList.h"
#include "ResidentRecord.h"
#include "shell/WindowRegistry.h"

void registerResidentsWindows()
{
    WindowRegistry::registerTab(QStringLiteral("老人档案"), [] { return new TFolder_manage(TFolder_manage::Records); });
    WindowRegistry::registerTab(QStringLiteral("查询老人资料"), [] { return new TFolder_manage(TFolder_manage::Query); });
    WindowRegistry::registerTab(QStringLiteral("老人费用交费"), [] { return new TFolder_manage(TFolder_manage::Fees); });
    // The bed list opens an occupant's record for viewing.
    WindowRegistry::registerRecordViewer(WindowKeys::residentRecord(),
                                         [](qint64 id, QWidget *parent) { ResidentRecord::view(id, parent); });
    // The resident list's records menu: the bed change of the resident chosen.
    WindowRegistry::registerRecordViewer(WindowKeys::bedChange(),
                                         [](qint64 id, QWidget *parent) { TFchg_bed::open(id, parent); });
}
