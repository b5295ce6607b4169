#pragma once
// The keys by which one subsystem opens a window another subsystem owns, each
// declared once. The owner registers a viewer under its key
// (WindowRegistry::registerRecordViewer); the opener hands over the record's
// id (WindowRegistry::viewRecord). A key is a type, not a free string, so a
// window can only be opened by a key declared here.
#include <QString>
#include <QStringList>

class WindowKey
{
public:
    explicit WindowKey(QString name) : m_name(std::move(name)) {}
    const QString &name() const { return m_name; }
    bool operator==(const WindowKey &o) const { return m_name == o.m_name; }

private:
    QString m_name;
};

namespace WindowKeys {
// "老人信息" for viewing one resident (residents/).
inline WindowKey residentRecord() { return WindowKey(QStringLiteral("TFelder")); }
// "房间老人信息": the residents of one room; "楼宇老人信息": of one building (masterdata/).
inline WindowKey roomResidents() { return WindowKey(QStringLiteral("TFroom_elder:1")); }
inline WindowKey buildingResidents() { return WindowKey(QStringLiteral("TFroom_elder:2")); }
// The fee payment of one resident in a payment mode (PayMode, accounts/).
inline WindowKey payment(int payMode) { return WindowKey(QStringLiteral("TFhandin_fee:%1").arg(payMode)); }
// The trial-stay charge of one resident (accounts/).
inline WindowKey trialStayCharge() { return WindowKey(QStringLiteral("TFhandin_tryfee")); }
// The bed change and the move-out of one resident (residents/).
inline WindowKey bedChange() { return WindowKey(QStringLiteral("TFchg_bed")); }
inline WindowKey moveOut() { return WindowKey(QStringLiteral("TFelder_quit")); }
// The move-out settlement of one moved-out resident (accounts/).
inline WindowKey moveOutSettlement() { return WindowKey(QStringLiteral("TFback_fee")); }
// The saved settlement of one resident, read only ("退住老人结算清单", accounts/).
inline WindowKey settlement() { return WindowKey(QStringLiteral("TFelder_balance")); }
// The food-fee refund of one leave of absence, paid by the elder bank (accounts/).
inline WindowKey leaveRefund() { return WindowKey(QStringLiteral("TFleave_refund")); }

// Every key the program opens, and those of them whose window is not built
// yet; the registry test holds the two lists against the registrations.
inline QList<WindowKey> all()
{
    return {residentRecord(), roomResidents(), buildingResidents(), payment(1),  payment(2), payment(4), payment(5),
            payment(6),       trialStayCharge(), bedChange(),       moveOut(), settlement(), moveOutSettlement(),
            leaveRefund()};
}
inline QList<WindowKey> notYetBuilt() { return {}; }
} // namespace WindowKeys
