#pragma once

#include "PixelsPerMm.h"
#include "ttext.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QWidget;

namespace qvprint {

// What a stored layout may hold. A store is a file anyone can edit, so every
// count and length read from it is held to these bounds: a page between 1 mm
// and 5 m on each side, margins within the page, items no further off the
// page than its largest size, borders up to 50 mm, grids up to 1000 rows per
// page and 1000 columns, and up to 15 decimals.
constexpr double MinPageMm = 1;
constexpr double MaxPageMm = 5000;
constexpr double MaxBorderMm = 50;
constexpr int MaxGridRows = 1000;
constexpr int MaxGridColumns = 1000;
constexpr int MaxPrecision = 15;

// The layout store: the four layout tables in the library's own SQLite file
// "qvPrint.mdb", and the module's default layout in "parameter/printcfg.ini",
// both in the host program's folder.
class TLayoutStore {
public:
    // folder: where "qvPrint.mdb" and "parameter" lie; empty means the host
    // program's folder.
    explicit TLayoutStore(const QString &folder = QString());
    ~TLayoutStore();
    TLayoutStore(const TLayoutStore &) = delete;
    TLayoutStore &operator=(const TLayoutStore &) = delete;

    // Opens the store file, creating it and its missing tables.
    void Open();
    void Close();
    bool IsOpen() const;
    QSqlDatabase Connection() const;
    QString Folder() const { return m_folder; }
    QString FilePath() const;
    QString IniPath() const;

    // Saves the layout's page, items and grid columns under (module, name) in
    // one transaction; every text is checked against its column's length
    // before anything is written, so a refused save leaves the stored layout
    // as it was. With defaultLayout, the name is then recorded as the
    // module's default layout.
    void SaveLayout(const TPrintScene &layout, const QString &module, const QString &name,
                    const PixelsPerMm &ppm, bool defaultLayout = false);

    // Loads (module, name) into a layout whose items the caller has cleared.
    // Stored values out of their bounds (above) are held to them; a page size
    // out of bounds refuses the layout with a message and loads nothing.
    // New items are children of owner; onNewItem lets a designer wire each
    // new item's events.
    void ReadLayout(TPrintScene &layout, const QString &module, const QString &name, QWidget *owner,
                    const PixelsPerMm &ppm,
                    const std::function<void(TCustomTool *)> &onNewItem = {}) const;

    bool LayoutExists(const QString &module, const QString &name) const;
    // The names of the module's stored layouts, in the order the store gives them.
    QStringList LayoutNames(const QString &module) const;

    // Deletes the layout's rows from the four tables in one transaction.
    void DeleteLayout(const QString &module, const QString &name);

    // Writes the named layouts of the module into a new layout file at path,
    // which replaces an existing file only once it is complete. The store's
    // own file is never a target, and an empty list is refused.
    void ExportLayouts(const QString &path, const QString &module, const QStringList &names) const;
    // The module's layouts in a layout file, opened read-only; a file whose
    // tables and columns are not the store's is refused with
    // "请选择正确的文件格式！".
    QStringList ImportableLayouts(const QString &path, const QString &module) const;
    // Copies the named layouts of the file into the store in one transaction,
    // each under its name with "~1" appended while the store holds that name.
    // Gives the names they were stored under. Every layout is checked first
    // as ReadLayout checks it, and a layout out of bounds refuses the whole
    // import with a message. progress, when given, hears (rows copied, rows
    // in all) from time to time; answering false cancels the import, which
    // then changes nothing and fails with ImportCancelledText().
    QStringList ImportLayouts(const QString &path, const QString &module, const QStringList &names,
                              const std::function<bool(qint64 done, qint64 total)> &progress = {});

    // The module's default layout name from the ini file, empty when none.
    QString DefaultLayoutName(const QString &module) const;
    void WriteDefaultLayout(const QString &module, const QString &name) const;

private:
    QString m_folder;
    QString m_connectionName;
};

// The four layout tables, in creation order.
QStringList LayoutTableNames();

// Creates whichever of the four layout tables the store lacks.
void CreateLayoutTables(QSqlDatabase db);
// The table is among the store's tables, compared without regard to case.
bool TableExists(QSqlDatabase db, const QString &table);

// Copies one table's rows of (module, name), or all its rows when name is
// empty, from source to target, replacing the target's rows of (module,
// newName); an empty newName means name. The target is changed in one
// transaction, or as part of one the caller has begun.
void CopyLayoutRows(QSqlDatabase source, QSqlDatabase target, const QString &table,
                    const QString &newName, const QString &name, const QString &module,
                    const std::function<bool()> &rowCopied = {});
// What a cancelled import fails with.
QString ImportCancelledText();

// Reads and writes a key of a section in an ini file (UTF-8, "[section]" and
// "key=value" lines; sections and keys match without regard to case).
QString ReadIniValue(const QString &path, const QString &section, const QString &key);
void WriteIniValue(const QString &path, const QString &section, const QString &key, const QString &value);

} // namespace qvprint
