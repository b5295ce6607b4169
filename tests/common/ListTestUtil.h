/*
 * Turns .xlsx and PDF files into values a test can compare, by running outside programs and
 * waiting for them, and adds dictionary rows.
 */
#pragma once
#include "TestSupport.h"
#include "core/Database.h"
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Reads an .xlsx with openpyxl: every cell's value and type, the merged ranges and the sheet name.
inline QJsonObject readXlsx(const QString &path)
{
    // A filled cell becomes [type name, value], so the text "12" and the number 12 stay distinct;
    // a date value has no JSON form and ends the script with an error.
    static const char *script = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
cells = []
for row in ws.iter_rows():
    cells.append([None if c.value is None else [type(c.value).__name__, c.value] for c in row])
print(json.dumps({"sheet": ws.title, "rows": cells, "max_row": ws.max_row,
                  "merged": sorted(str(r) for r in ws.merged_cells.ranges)}, ensure_ascii=False))
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    p.waitForFinished(30000);
    const QByteArray out = p.readAllStandardOutput();
    if (p.exitCode() != 0)
        qWarning("openpyxl: %s", p.readAllStandardError().constData());
    // No output, as after a failed script, gives an empty object.
    return QJsonDocument::fromJson(out).object();
}

inline QString pdfText(const QString &path)
{
    QProcess p;
    // The last "-" sends the text to standard output; -layout keeps columns side by side.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// `code` is the category, stored as cat_code, which dictId matches together with the name.
inline void addDictItem(const QString &code, const QString &name, int order)
{
    DM.insert(QStringLiteral("insert into dict_comm(name,cat_code,ordernum) values(:n,:c,:o)"),
              {{":n", name}, {":c", code}, {":o", order}});
}
