/*
 * Holds the column lists of the four layout tables and turns them into SQL, blank rows and checks.
 * Opening a store runs CreateLayoutTables, which builds the tables that are not there yet. A save
 * starts its rows with newRow, fills them by column name and passes them to lengthProblem before
 * writing; a load calls CheckStoredLayout before it builds anything. SQL errors go through fail
 * and reach the caller as TPrintError. The definitions are built on first use and do not change
 * afterwards, so pointers to them stay valid.
 */
#include "LayoutSchema.h"

#include "LayoutStore.h"
#include "PrintError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <cmath>

namespace qvprint {

namespace schema {

namespace {
// Only texts carry a length. It becomes the CHECK limit in createStatement and the bound used by
// lengthProblem and CheckStoredLayout, so the three cannot drift apart.
ColumnDef T(const char *n, int len) { return {n, Kind::Text, len}; }
ColumnDef I(const char *n) { return {n, Kind::Int, 0}; }
ColumnDef N(const char *n) { return {n, Kind::Num, 0}; }
} // namespace

// ---- Table definitions -----------------------------------------------------
// One description of each table serves its CREATE TABLE statement, the
// length checks before a save and the defaults of a new row.


const TableDef &wayTable()
{
    // One row per layout. Its key is the pair that the other tables repeat to say which layout a
    // row belongs to.
    static const TableDef def{"qvpnt_way", "qvpnt_way_key", {"v_module", "v_name"},
                              {T("v_module", 60), T("v_name", 60)}};
    return def;
}

const TableDef &sceneTable()
{
    // The key leaves room for several rows per layout, told apart by v_no, but a save writes one
    // and leaves v_no, v_mainscene and v_zeroprint at the 0 from newRow.
    static const TableDef def{"qvpnt_scene", "qvpnt_scene_key", {"v_module", "v_name", "v_no"},
                              {T("v_module", 60), T("v_name", 60), I("v_no"), I("v_mainscene"),
                               N("v_PageWidth"), N("v_PageHeight"), N("v_LeftMargin"), N("v_RightMargin"),
                               N("v_TopMargin"), N("v_BottomMargin"), I("v_zeroprint")}};
    return def;
}

const TableDef &itemTable()
{
    // One wide row serves every kind of item; columns that do not apply to an item keep the values
    // the save starts with.
    static const TableDef def{
        "qvpnt_item", "qvpnt_item_key", {"v_module", "v_name", "v_no", "v_index"},
        {T("v_module", 60), T("v_name", 60), I("v_no"), I("v_index"), I("v_order"), I("v_itemtype"),
         I("v_itemvisable"), T("v_TextFont", 50), I("v_Alignment"), I("v_ShowBorder"), I("v_BorderStyle"),
         N("v_BorderWidth"), I("v_BorderColor"), I("v_BackColor"), I("v_Transparent"), I("v_WordWrap"),
         N("v_Left"), N("v_Top"), N("v_Width"), N("v_Height"), I("v_Angle"), I("v_textDataSource"),
         T("v_textCaption", 255), T("v_textTable", 60), T("v_textField", 60), I("v_textdisplaymode"),
         I("v_textSumtype"), I("v_textPageRows"), T("v_textCondition", 200), T("v_textFormat", 60),
         T("v_gridTable", 60), I("v_gridRowCount"), I("v_gridColCount"), I("v_gridShowHead"),
         T("v_gridHeadFont", 50), I("v_gridFullnull"), I("v_gridShowSum"), T("v_gridSumText", 60),
         I("v_gridShowTotal"), T("v_gridTotalText", 60), I("v_gridSumCol"), I("v_barType"),
         I("v_barShowText"), I("v_barCheck"), I("v_shapeType"), I("v_imageSource"), I("v_imageShowtype"),
         T("v_imageFile", 255), T("v_imageTable", 60), T("v_imageField", 60), T("v_imagePicTable", 60),
         T("v_imageKeyField", 60), T("v_imagePicField", 60), I("v_sceneHNum"), I("v_sceneVNum"),
         I("v_sceneArrange"), I("v_sceneNo")}};
    return def;
}

const TableDef &gridColTable()
{
    // v_index repeats the index of the grid's row in qvpnt_item, and v_xh numbers its columns from
    // 0. No foreign key joins the tables, so both have to be cleared when a layout goes.
    static const TableDef def{"qvpnt_gridcol", "qvpnt_gridcol_key",
                              {"v_module", "v_name", "v_no", "v_index", "v_xh"},
                              {T("v_module", 60), T("v_name", 60), I("v_no"), I("v_index"), I("v_xh"),
                               T("v_field", 60), T("v_caption", 60), N("v_width"), I("v_headAlign"),
                               I("v_dataAlign"), I("v_precision"), I("v_sum")}};
    return def;
}

const std::vector<const TableDef *> &allTables()
{
    // Creation, the check of stored texts and the delete step of a save walk this list, so a table
    // left out would miss all three. DeleteLayout spells out its own table names and must be kept
    // in step.
    static const std::vector<const TableDef *> tables{&wayTable(), &sceneTable(), &itemTable(), &gridColTable()};
    return tables;
}

QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString createStatement(const TableDef &def)
{
    QStringList parts;
    for (const ColumnDef &c : def.columns) {
        const QString name = quoted(QLatin1String(c.name));
        switch (c.kind) {
        case Kind::Text:
            // The name fills both places of %1; v_module gives "v_module" TEXT NOT NULL CHECK
            // (length("v_module") <= 60).
            parts << QStringLiteral("%1 TEXT NOT NULL CHECK (length(%1) <= %2)").arg(name).arg(c.length);
            break;
        case Kind::Int:
            parts << name + QStringLiteral(" INTEGER NOT NULL");
            break;
        case Kind::Num:
            parts << name + QStringLiteral(" REAL NOT NULL");
            break;
        }
    }
    QStringList key;
    for (const char *k : def.key)
        key << quoted(QLatin1String(k));
    parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(quoted(QLatin1String(def.keyName)), key.join(", "));
    // STRICT makes SQLite refuse a value that does not fit the declared type; an ordinary table
    // would keep a text such as abc in an INTEGER column.
    return QStringLiteral("CREATE TABLE %1 (%2) STRICT").arg(quoted(QLatin1String(def.name)), parts.join(", "));
}

// ---- Rows ------------------------------------------------------------------

Row newRow(const TableDef &def, const QString &module, const QString &name)
{
    // Every column gets a value of its kind, because all are NOT NULL and insertRow binds each of
    // them.
    Row row;
    for (const ColumnDef &c : def.columns) {
        switch (c.kind) {
        case Kind::Text: row.insert(QLatin1String(c.name), QString(QLatin1String(""))); break;
        case Kind::Int: row.insert(QLatin1String(c.name), 0); break;
        case Kind::Num: row.insert(QLatin1String(c.name), 0.0); break;
        }
    }
    row[QStringLiteral("v_module")] = module;
    row[QStringLiteral("v_name")] = name;
    return row;
}

QString lengthProblem(const PendingRow &p)
{
    for (const ColumnDef &c : p.table->columns) {
        if (c.kind != Kind::Text)
            continue;
        const QString v = p.row.value(QLatin1String(c.name)).toString();
        // size() counts UTF-16 units while SQLite's length() counts characters. A character
        // outside the basic plane is 2 here and 1 there, so a text that passes here also passes
        // the CHECK of its table.
        if (v.size() > c.length) {
            return QStringLiteral("保存失败：%1.%2 的内容超过 %3 个字符（%4 个字符）")
                .arg(QLatin1String(p.table->name), QLatin1String(c.name))
                .arg(c.length)
                .arg(v.size());
        }
    }
    return QString();
}

double toSixDecimals(double v)
{
    // For example 12.3456789 becomes 12345678.9, rounds to 12345679 and returns as 12.345679.
    return std::round(v * 1e6) / 1e6;
}

[[noreturn]] void fail(const QSqlQuery &q)
{
    // Has to run straight after the failing call, since the next prepare or exec on q would
    // replace the error.
    throw TPrintError(q.lastError().text());
}

void prepareOrFail(QSqlQuery &q, const QString &sql)
{
    if (!q.prepare(sql))
        fail(q);
}

void exec(QSqlQuery &q)
{
    if (!q.exec())
        fail(q);
}

QString newConnectionName(const char *kind)
{
    // Qt keeps connection names for the whole process, and adding one that exists replaces the
    // earlier connection, so numbers must not repeat. All kinds share the counter: a first call
    // with "store" gives qvprint_store_1.
    static std::atomic<int> counter{0};
    return QStringLiteral("qvprint_%1_%2").arg(QLatin1String(kind)).arg(++counter);
}

void CheckStoredLayout(QSqlDatabase db, const QString &module, const QString &name)
{
    QSqlQuery scene(db);
    prepareOrFail(scene, QStringLiteral("SELECT \"v_PageWidth\", \"v_PageHeight\" FROM \"qvpnt_scene\" "
                                        "WHERE \"v_module\" = ? AND \"v_name\" = ?"));
    scene.addBindValue(module);
    scene.addBindValue(name);
    exec(scene);
    // A page no printer can hold is refused before anything is built on it.
    auto sane = [](double v) { return std::isfinite(v) && v >= MinPageMm && v <= MaxPageMm; };
    // Every scene row of the layout is checked, not just the first one that ReadLayout uses. A
    // layout without scene rows passes.
    while (scene.next()) {
        const double width = scene.value(0).toDouble(), height = scene.value(1).toDouble();
        if (!sane(width) || !sane(height)) {
            throw TPrintError(QStringLiteral("打印方案“%1”的页面尺寸无效（%2 × %3 毫米），方案未能打开。"
                                             "页面的宽和高须在 %4 到 %5 毫米之间。")
                                  .arg(name, QString::number(width), QString::number(height))
                                  .arg(MinPageMm)
                                  .arg(MaxPageMm));
        }
    }
    // A file written by hand may hold texts longer than the columns of a
    // store allow (a caption of millions of characters takes minutes to
    // print): the longest text of each column is read in one statement.
    const QStringList present = db.tables(QSql::Tables);
    for (const TableDef *def : allTables()) {
        // A table the store lacks holds nothing to check; reading it is
        // what fails, and says so.
        bool there = false;
        for (const QString &t : present)
            there = there || t.compare(QLatin1String(def->name), Qt::CaseInsensitive) == 0;
        if (!there)
            continue;
        QStringList longest;
        // Runs parallel to longest: entry i describes result column i, which lets the message name
        // the column at fault.
        std::vector<const ColumnDef *> texts;
        for (const ColumnDef &c : def->columns) {
            if (c.kind != Kind::Text)
                continue;
            longest << QStringLiteral("max(length(%1))").arg(quoted(QLatin1String(c.name)));
            texts.push_back(&c);
        }
        QSqlQuery q(db);
        prepareOrFail(q, QStringLiteral("SELECT %1 FROM %2 WHERE \"v_module\" = ? AND \"v_name\" = ?")
                             .arg(longest.join(QStringLiteral(", ")), quoted(QLatin1String(def->name))));
        q.addBindValue(module);
        q.addBindValue(name);
        exec(q);
        if (!q.next())
            continue;
        for (size_t i = 0; i < texts.size(); ++i) {
            // An aggregate query gives one row even when nothing matches; max is then NULL, which
            // reads as 0 and passes. Captions of 12, 255 and 300 characters give 300, above the
            // 255 allowed, and the layout is refused.
            const qint64 length = q.value(int(i)).toLongLong();
            if (length > texts[i]->length) {
                throw TPrintError(QStringLiteral("打印方案“%1”中 %2.%3 的内容有 %4 个字符，超过 %5 个字符的上限，方案未能打开。")
                                      .arg(name, QLatin1String(def->name), QLatin1String(texts[i]->name))
                                      .arg(length)
                                      .arg(texts[i]->length));
            }
        }
    }
}

} // namespace schema

using namespace schema;

// ---- Tables ----------------------------------------------------------------

QStringList LayoutTableNames()
{
    QStringList names;
    for (const TableDef *def : allTables())
        names << QLatin1String(def->name);
    return names;
}

bool TableExists(QSqlDatabase db, const QString &table)
{
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &t : tables) {
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CreateLayoutTables(QSqlDatabase db)
{
    for (const TableDef *def : allTables()) {
        // An existing table is kept as it is and not compared with its description, so a changed
        // definition does not reach a file made earlier.
        if (TableExists(db, QLatin1String(def->name)))
            continue;
        QSqlQuery q(db);
        if (!q.exec(createStatement(*def)))
            fail(q);
    }
}

} // namespace qvprint
