#pragma once
// The statistics upload's data: the home's key figures gathered from the
// parameters, beds, residents, staff and monthly fee standards; the home's
// account at the authority and the address of the authority's service (both
// system parameters); and "zuploadlog", one row per upload the service
// accepted, written together with its operator-log row.
#include <QString>
#include <array>

namespace UploadStore {

// The figures in the order the upload text lists them.
enum Figure {
    BuildingArea,
    Area,
    FixedProperty,
    BedNum,
    DoctorNum,
    NurseNum,
    ZiliNum,
    BanziliNum,
    NotziliNum,
    WubaoNum,
    OtherpersonNum,
    LeaderNum,
    ZiliFeeLowest,
    ZiliFeeHighest,
    BanziliFeeLowest,
    BanziliFeeHighest,
    FeeNum,
    NotziliFeeLowest,
    NotziliFeeHighest,
    WubaoFeeLowest,
    WubaoFeeHighest,
    FigureCount
};
using Figures = std::array<QString, FigureCount>;

// The figure's key in the upload text ("building_area").
QString key(Figure f);
// Its column in "zuploadlog" (spelled as the exchange spells it: "fixed_proerty").
QString logColumn(Figure f);

struct Home
{
    Figures figures;       // a figure without a value is "0"; an area or asset that is no whole number above 0 is ""
    QString name;          // the home's name (parameter "c...")
    QString userName;      // the account at the authority ("u...")
    QString password;      // ("p...")
    QString institutionNo; // ("n...")
};
// Reads everything the window starts with.
Home gather();

// The address of the service's WSDL document (parameter "wsdl_address").
QString serviceAddress();

// Records an accepted upload: the operator-log row ("上报数据", "上报数据成功")
// and the "zuploadlog" row of today with the figures, in one transaction.
void recordUpload(const Figures &figures);

} // namespace UploadStore
