#include "ResidentsWindows.h"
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
    // The reception turns a consultation into an admission.
    WindowRegistry::registerDataViewer(WindowKeys::admissionFromConsultation(), [](const QVariantHash &d, QWidget *parent) {
        ResidentRecord::openForConsultation(d.value(QStringLiteral("reg_id")).toLongLong(),
                                            d.value(QStringLiteral("name")).toString(),
                                            d.value(QStringLiteral("introducer")).toString(), parent);
    });
}
