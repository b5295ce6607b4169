#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Resident ID-card numbers of the People's Republic of China, 15 and 18
// characters (the latter with the GB 11643 check character), and the names of
// their region codes from "regioncode.dat" (GB/T 2260 codes, "code,name" lines
// in code page 936, in ascending order of code).

struct TIDNumInfo {
    quint8 IDKind = 0;      // 0: 15 characters, 1: 18 characters
    QString RegionCode;     // the first six characters
    QString RegionName;     // set only by GetIdRegionName
    QDate BirthDate;        // invalid when the date part is not a date
    quint8 Sex = 0;         // 1 male, 2 female, 0 not determined
    quint8 CheckResult = 0; // 2 when the 18th character matches its check character
};

struct TRegionCodeTransRec {
    QString Code; // six digits
    QString Name;
};
using TRegionCodeTransArray = QList<TRegionCodeTransRec>;

struct TSepRegionCode {
    QString Province, City, County; // two characters each
};
using TStrArray = QStringList;

// Checks a number (already trimmed) and fills `info`, which is first cleared.
bool ParseIdNumber(const QString &number, TIDNumInfo &info);
// The check character of an 18-character number ('0'..'9' or 'X'); a blank otherwise.
QChar IdCheckChar(const QString &number);
// Replaces the region table with the well-formed lines of the file; true when
// at least one entry was loaded.
bool LoadRegionCodes(const QString &fileName);
// Sets info.RegionName to the province, city and county names of
// info.RegionCode; true when a name was found (only then is RegionName changed).
bool GetIdRegionName(TIDNumInfo &info);
