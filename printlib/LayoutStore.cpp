#include "LayoutStore.h"

#include "PrintError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <atomic>
#include <cmath>
#include <vector>

namespace qvprint {

namespace {

// ---- Table definitions -----------------------------------------------------
// One description of each table serves its CREATE TABLE statement, the
// length checks before a save and the defaults of a new row.

enum class Kind { Text, Int, Num };

struct ColumnDef {
    const char *name;
    Kind kind;
    int length = 0; // characters, for texts
};

struct TableDef {
    const char *name;
    const char *keyName;
    std::vector<const char *> key;
    std::vector<ColumnDef> columns;
};

ColumnDef T(const char *n, int len) { return {n, Kind::Text, len}; }
ColumnDef I(const char *n) { return {n, Kind::Int, 0}; }
ColumnDef N(const char *n) { return {n, Kind::Num, 0}; }

const TableDef &wayTable()
{
    static const TableDef def{"qvpnt_way", "qvpnt_way_key", {"v_module", "v_name"},
                              {T("v_module", 60), T("v_name", 60)}};
    return def;
}

const TableDef &sceneTable()
{
    static const TableDef def{"qvpnt_scene", "qvpnt_scene_key", {"v_module", "v_name", "v_no"},
                              {T("v_module", 60), T("v_name", 60), I("v_no"), I("v_mainscene"),
                               N("v_PageWidth"), N("v_PageHeight"), N("v_LeftMargin"), N("v_RightMargin"),
                               N("v_TopMargin"), N("v_BottomMargin"), I("v_zeroprint")}};
    return def;
}

const TableDef &itemTable()
{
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
    static const TableDef def{"qvpnt_gridcol", "qvpnt_gridcol_key",
                              {"v_module", "v_name", "v_no", "v_index", "v_xh"},
                              {T("v_module", 60), T("v_name", 60), I("v_no"), I("v_index"), I("v_xh"),
                               T("v_field", 60), T("v_caption", 60), N("v_width"), I("v_headAlign"),
                               I("v_dataAlign"), I("v_precision"), I("v_sum")}};
    return def;
}

const std::vector<const TableDef *> &allTables()
{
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
    return QStringLiteral("CREATE TABLE %1 (%2) STRICT").arg(quoted(QLatin1String(def.name)), parts.join(", "));
}

// ---- Rows ------------------------------------------------------------------

using Row = QHash<QString, QVariant>;

Row newRow(const TableDef &def, const QString &module, const QString &name)
{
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

struct PendingRow {
    const TableDef *table;
    Row row;
};

// The first text too long for its column, as a message; empty when all fit.
QString lengthProblem(const PendingRow &p)
{
    for (const ColumnDef &c : p.table->columns) {
        if (c.kind != Kind::Text)
            continue;
        const QString v = p.row.value(QLatin1String(c.name)).toString();
        if (v.size() > c.length) {
            return QStringLiteral("保存失败：%1.%2 的内容超过 %3 个字符（%4 个字符）")
                .arg(QLatin1String(p.table->name), QLatin1String(c.name))
                .arg(c.length)
                .arg(v.size());
        }
    }
    return QString();
}

// numeric(18,6): lengths are kept to the millionth of a millimetre.
double toSixDecimals(double v)
{
    return std::round(v * 1e6) / 1e6;
}

[[noreturn]] void fail(const QSqlQuery &q)
{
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

void insertRow(QSqlDatabase db, const PendingRow &p)
{
    QStringList names, marks;
    for (const ColumnDef &c : p.table->columns) {
        names << quoted(QLatin1String(c.name));
        // Qt binds an empty text as NULL; the columns hold '' instead.
        marks << (c.kind == Kind::Text ? QStringLiteral("coalesce(?, '')") : QStringLiteral("?"));
    }
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quoted(QLatin1String(p.table->name)), names.join(", "), marks.join(", "))))
        fail(q);
    for (const ColumnDef &c : p.table->columns) {
        const QVariant v = p.row.value(QLatin1String(c.name));
        switch (c.kind) {
        case Kind::Text: q.addBindValue(v.toString()); break;
        case Kind::Int: q.addBindValue(v.toLongLong()); break;
        case Kind::Num: q.addBindValue(toSixDecimals(v.toDouble())); break;
        }
    }
    exec(q);
}

int flag(bool b) { return b ? 1 : 0; }

// Booleans are stored as 0 and 1 and read back as true only for 1.
bool readFlag(const QSqlQuery &q, const char *column)
{
    return q.value(QLatin1String(column)).toLongLong() == 1;
}

int readInt(const QSqlQuery &q, const char *column)
{
    return int(q.value(QLatin1String(column)).toLongLong());
}

double readNum(const QSqlQuery &q, const char *column)
{
    return q.value(QLatin1String(column)).toDouble();
}

QString readText(const QSqlQuery &q, const char *column)
{
    return q.value(QLatin1String(column)).toString();
}

// Control bounds are rounded to the nearest pixel, halves to even. The
// value is held inside the range of a pixel coordinate first, so a damaged
// store can never turn into an overflowing conversion.
int roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::nearbyint(qBound(-1e9, v, 1e9)));
}

// A stored length held to [low, high] millimetres; NaN counts as low.
double boundedMm(double v, double low, double high)
{
    if (std::isnan(v))
        return low;
    return qBound(low, v, high);
}

void fillTextRow(Row &row, const TptCustomText &t)
{
    row[QStringLiteral("v_textDataSource")] = int(t.TextSource());
    row[QStringLiteral("v_textCaption")] = t.Caption();
    row[QStringLiteral("v_textTable")] = t.Grid();
    row[QStringLiteral("v_textField")] = t.Field();
    row[QStringLiteral("v_textdisplaymode")] = t.DisplayMode();
    row[QStringLiteral("v_textSumtype")] = t.SumType();
    row[QStringLiteral("v_textPageRows")] = t.PageRows();
    row[QStringLiteral("v_textCondition")] = t.Condition();
    row[QStringLiteral("v_textFormat")] = t.DateFormat();
}

void readTextFields(const QSqlQuery &q, TptCustomText &t)
{
    const int source = readInt(q, "v_textDataSource");
    t.SetTextSource(source >= tsConst && source <= tsDateTime ? TTextSource(source) : tsConst);
    t.SetCaption(readText(q, "v_textCaption"));
    t.SetGrid(readText(q, "v_textTable"));
    t.SetField(readText(q, "v_textField"));
    t.SetDisplayMode(readInt(q, "v_textdisplaymode"));
    t.SetSumType(readInt(q, "v_textSumtype"));
    t.SetPageRows(readInt(q, "v_textPageRows"));
    t.SetCondition(readText(q, "v_textCondition"));
    t.SetDateFormat(readText(q, "v_textFormat"));
}

std::atomic<int> connectionCounter{0};

} // namespace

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
        if (TableExists(db, QLatin1String(def->name)))
            continue;
        QSqlQuery q(db);
        if (!q.exec(createStatement(*def)))
            fail(q);
    }
}

// ---- Store -----------------------------------------------------------------

TLayoutStore::TLayoutStore(const QString &folder)
    : m_folder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder),
      m_connectionName(QStringLiteral("qvprint_store_%1").arg(++connectionCounter))
{
}

TLayoutStore::~TLayoutStore()
{
    Close();
}

QString TLayoutStore::FilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("qvPrint.mdb"));
}

QString TLayoutStore::IniPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("parameter/printcfg.ini"));
}

void TLayoutStore::Open()
{
    Close();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(FilePath());
        if (!db.open())
            error = db.lastError().text();
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(m_connectionName);
        throw TPrintError(error);
    }
    CreateLayoutTables(Connection());
}

void TLayoutStore::Close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool TLayoutStore::IsOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TLayoutStore::Connection() const
{
    if (!QSqlDatabase::contains(m_connectionName))
        throw TPrintError(QStringLiteral("打印方案库没有打开"));
    return QSqlDatabase::database(m_connectionName, false);
}

void TLayoutStore::SaveLayout(const TPrintScene &layout, const QString &module, const QString &name,
                              const PixelsPerMm &ppm, bool defaultLayout)
{
    const double hx = ppm.x, vy = ppm.y;
    std::vector<PendingRow> rows;
    rows.push_back({&wayTable(), newRow(wayTable(), module, name)});

    Row scene = newRow(sceneTable(), module, name);
    scene[QStringLiteral("v_PageWidth")] = layout.PageWidth;
    scene[QStringLiteral("v_PageHeight")] = layout.PageHeight;
    scene[QStringLiteral("v_LeftMargin")] = layout.LeftMargin;
    scene[QStringLiteral("v_RightMargin")] = layout.RightMargin;
    scene[QStringLiteral("v_TopMargin")] = layout.TopMargin;
    scene[QStringLiteral("v_BottomMargin")] = layout.BottomMargin;
    rows.push_back({&sceneTable(), scene});

    for (int i = 0; i < layout.Items.Count(); ++i) {
        const TCustomTool *item = layout.Items.Get(i);
        if (!item)
            continue;
        const double s = item->Scale();
        Row row = newRow(itemTable(), module, name);
        row[QStringLiteral("v_index")] = i;
        row[QStringLiteral("v_order")] = item->Order();
        row[QStringLiteral("v_itemtype")] = int(item->ItemType());
        row[QStringLiteral("v_itemvisable")] = flag(item->ItemVisible());
        row[QStringLiteral("v_TextFont")] = FontToText(item->Font());
        row[QStringLiteral("v_Alignment")] = item->Alignment();
        row[QStringLiteral("v_ShowBorder")] = flag(item->ShowBorder());
        row[QStringLiteral("v_BorderStyle")] = StoredPenStyle(item->Pen().style());
        row[QStringLiteral("v_BorderWidth")] = item->Pen().width() / s / hx;
        row[QStringLiteral("v_BorderColor")] = TColorFromColor(item->Pen().color());
        row[QStringLiteral("v_BackColor")] = TColorFromColor(item->Brush().color());
        row[QStringLiteral("v_Transparent")] = flag(item->Transparent());
        row[QStringLiteral("v_WordWrap")] = flag(item->WordWrap());
        row[QStringLiteral("v_Left")] = (item->Left() + GripMargin) / s / hx;
        row[QStringLiteral("v_Top")] = (item->Top() + GripMargin) / s / vy;
        row[QStringLiteral("v_Width")] = (item->Width() - 2 * GripMargin) / s / hx;
        row[QStringLiteral("v_Height")] = (item->Height() - 2 * GripMargin) / s / vy;
        row[QStringLiteral("v_Angle")] = int(item->Angle());
        row[QStringLiteral("v_gridRowCount")] = 1;
        row[QStringLiteral("v_gridColCount")] = 1;
        row[QStringLiteral("v_sceneHNum")] = 1;
        row[QStringLiteral("v_sceneVNum")] = 1;
        if (const auto *text = qobject_cast<const TptCustomText *>(item))
            fillTextRow(row, *text);
        if (const auto *bar = qobject_cast<const TptBarCode *>(item)) {
            row[QStringLiteral("v_barType")] = bar->BarType();
            row[QStringLiteral("v_barShowText")] = flag(bar->ShowText());
            row[QStringLiteral("v_barCheck")] = flag(bar->BarCheck());
        }
        const auto *grid = qobject_cast<const TptGrid *>(item);
        if (grid) {
            row[QStringLiteral("v_gridTable")] = grid->Grid();
            row[QStringLiteral("v_gridRowCount")] = grid->RowCount();
            row[QStringLiteral("v_gridColCount")] = grid->ColCount();
            row[QStringLiteral("v_gridShowHead")] = flag(grid->ShowHead());
            row[QStringLiteral("v_gridHeadFont")] = FontToText(grid->HeadFont());
            row[QStringLiteral("v_gridFullnull")] = flag(grid->Fullnull());
            row[QStringLiteral("v_gridShowSum")] = flag(grid->ShowSum());
            row[QStringLiteral("v_gridSumText")] = grid->SumText();
            row[QStringLiteral("v_gridShowTotal")] = flag(grid->ShowTotal());
            row[QStringLiteral("v_gridTotalText")] = grid->TotalText();
            row[QStringLiteral("v_gridSumCol")] = grid->SumCol();
        }
        rows.push_back({&itemTable(), row});
        if (grid) {
            for (int c = 0; c < grid->ColCount(); ++c) {
                const TptGridColumn &col = grid->Column(c);
                Row cr = newRow(gridColTable(), module, name);
                cr[QStringLiteral("v_index")] = i;
                cr[QStringLiteral("v_xh")] = c;
                cr[QStringLiteral("v_field")] = col.Field;
                cr[QStringLiteral("v_caption")] = col.Caption;
                cr[QStringLiteral("v_width")] = col.Width;
                cr[QStringLiteral("v_headAlign")] = col.HeadAlign;
                cr[QStringLiteral("v_dataAlign")] = col.DataAlign;
                cr[QStringLiteral("v_precision")] = col.Precision;
                cr[QStringLiteral("v_sum")] = flag(col.Sum);
                rows.push_back({&gridColTable(), cr});
            }
        }
    }

    // Refuse before writing anything.
    for (const PendingRow &p : rows) {
        const QString problem = lengthProblem(p);
        if (!problem.isEmpty())
            throw TPrintError(problem);
    }

    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw TPrintError(db.lastError().text());
    try {
        for (const TableDef *def : allTables()) {
            QSqlQuery del(db);
            if (!del.prepare(QStringLiteral("DELETE FROM %1 WHERE \"v_module\" = ? AND \"v_name\" = ?")
                                 .arg(quoted(QLatin1String(def->name)))))
                fail(del);
            del.addBindValue(module);
            del.addBindValue(name);
            exec(del);
        }
        for (const PendingRow &p : rows)
            insertRow(db, p);
        if (!db.commit())
            throw TPrintError(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }

    if (defaultLayout)
        WriteDefaultLayout(module, name);
}

void TLayoutStore::ReadLayout(TPrintScene &layout, const QString &module, const QString &name, QWidget *owner,
                              const PixelsPerMm &ppm, const std::function<void(TCustomTool *)> &onNewItem) const
{
    const double hx = ppm.x, vy = ppm.y;
    QSqlDatabase db = Connection();
    layout.Module = module;
    layout.LayoutName = name;

    QSqlQuery scene(db);
    prepareOrFail(scene, QStringLiteral("SELECT * FROM \"qvpnt_scene\" WHERE \"v_module\" = ? AND \"v_name\" = ? "
                                 "ORDER BY \"v_no\""));
    scene.addBindValue(module);
    scene.addBindValue(name);
    exec(scene);
    if (scene.next()) {
        const double width = readNum(scene, "v_PageWidth");
        const double height = readNum(scene, "v_PageHeight");
        // A page no printer can hold is refused before anything is built on it.
        auto sane = [](double v) { return std::isfinite(v) && v >= MinPageMm && v <= MaxPageMm; };
        if (!sane(width) || !sane(height)) {
            throw TPrintError(QStringLiteral("打印方案“%1”的页面尺寸无效（%2 × %3 毫米），方案未能打开。")
                                  .arg(name, QString::number(width), QString::number(height)));
        }
        layout.PageWidth = width;
        layout.PageHeight = height;
        layout.LeftMargin = boundedMm(readNum(scene, "v_LeftMargin"), 0, width);
        layout.RightMargin = boundedMm(readNum(scene, "v_RightMargin"), 0, width);
        layout.TopMargin = boundedMm(readNum(scene, "v_TopMargin"), 0, height);
        layout.BottomMargin = boundedMm(readNum(scene, "v_BottomMargin"), 0, height);
    }

    QSqlQuery q(db);
    // Equal orders keep the order the items were saved in.
    prepareOrFail(q, QStringLiteral("SELECT * FROM \"qvpnt_item\" WHERE \"v_module\" = ? AND \"v_name\" = ? "
                             "ORDER BY \"v_order\", \"v_index\""));
    q.addBindValue(module);
    q.addBindValue(name);
    exec(q);
    while (q.next()) {
        TCustomTool *item = nullptr;
        switch (readInt(q, "v_itemtype")) {
        case itText: {
            auto *text = new TptText(owner);
            readTextFields(q, *text);
            item = text;
            break;
        }
        case itGrid: {
            auto *grid = new TptGrid(owner);
            grid->SetGrid(readText(q, "v_gridTable"));
            grid->SetRowCount(qBound(1, readInt(q, "v_gridRowCount"), MaxGridRows));
            grid->SetColCount(qBound(0, readInt(q, "v_gridColCount"), MaxGridColumns));
            grid->SetShowHead(readFlag(q, "v_gridShowHead"));
            grid->SetHeadFont(TextToFont(readText(q, "v_gridHeadFont")));
            grid->SetFullnull(readFlag(q, "v_gridFullnull"));
            grid->SetShowSum(readFlag(q, "v_gridShowSum"));
            grid->SetSumText(readText(q, "v_gridSumText"));
            grid->SetShowTotal(readFlag(q, "v_gridShowTotal"));
            grid->SetTotalText(readText(q, "v_gridTotalText"));
            grid->SetSumCol(readInt(q, "v_gridSumCol"));
            QSqlQuery cols(db);
            prepareOrFail(cols, QStringLiteral("SELECT * FROM \"qvpnt_gridcol\" WHERE \"v_module\" = ? AND \"v_name\" = ? "
                                        "AND \"v_index\" = ? ORDER BY \"v_xh\""));
            cols.addBindValue(module);
            cols.addBindValue(name);
            cols.addBindValue(q.value(QStringLiteral("v_index")));
            exec(cols);
            for (int k = 0; cols.next() && k < grid->ColCount(); ++k) {
                TptGridColumn &c = grid->Column(k);
                c.Field = readText(cols, "v_field");
                c.Caption = readText(cols, "v_caption");
                c.Width = boundedMm(readNum(cols, "v_width"), 0, MaxPageMm);
                c.HeadAlign = readInt(cols, "v_headAlign");
                c.DataAlign = readInt(cols, "v_dataAlign");
                c.Precision = qBound(-1, readInt(cols, "v_precision"), MaxPrecision);
                c.Sum = readFlag(cols, "v_sum");
            }
            item = grid;
            break;
        }
        case itBarCode: {
            auto *bar = new TptBarCode(owner);
            readTextFields(q, *bar);
            bar->SetBarType(readInt(q, "v_barType"));
            bar->SetShowText(readFlag(q, "v_barShowText"));
            bar->SetBarCheck(readFlag(q, "v_barCheck"));
            item = bar;
            break;
        }
        default:
            continue; // shapes, pictures and sub-pages have no item class
        }

        layout.Items.Add(item);
        item->SetScale(layout.Scale);
        item->SetOrder(readInt(q, "v_order"));
        item->SetItemVisible(readFlag(q, "v_itemvisable"));
        item->SetFont(TextToFont(readText(q, "v_TextFont")));
        item->SetAlignment(readInt(q, "v_Alignment"));
        item->SetShowBorder(readFlag(q, "v_ShowBorder"));
        QPen pen(ColorFromTColor(readInt(q, "v_BorderColor")));
        pen.setStyle(PenStyleFromStored(readInt(q, "v_BorderStyle")));
        pen.setWidth(roundHalfEven(boundedMm(readNum(q, "v_BorderWidth"), 0, MaxBorderMm) * hx));
        item->SetPen(pen);
        item->SetBrush(QBrush(ColorFromTColor(readInt(q, "v_BackColor"))));
        item->SetTransparent(readFlag(q, "v_Transparent"));
        item->SetWordWrap(readFlag(q, "v_WordWrap"));
        const int angle = readInt(q, "v_Angle");
        item->SetAngle(angle >= ad000 && angle <= ad270 ? TAngleDegree(angle) : ad000);
        // Positions may lie off the page (the designer allows it), but not
        // further than a page's largest size; sizes are never negative.
        item->SetBounds(roundHalfEven(boundedMm(readNum(q, "v_Left"), -MaxPageMm, MaxPageMm) * hx - GripMargin),
                        roundHalfEven(boundedMm(readNum(q, "v_Top"), -MaxPageMm, MaxPageMm) * vy - GripMargin),
                        roundHalfEven(boundedMm(readNum(q, "v_Width"), 0, MaxPageMm) * hx + 2 * GripMargin),
                        roundHalfEven(boundedMm(readNum(q, "v_Height"), 0, MaxPageMm) * vy + 2 * GripMargin));
        if (onNewItem)
            onNewItem(item);
    }
}

bool TLayoutStore::LayoutExists(const QString &module, const QString &name) const
{
    QSqlQuery q(Connection());
    prepareOrFail(q, QStringLiteral("SELECT 1 FROM \"qvpnt_way\" WHERE \"v_module\" = ? AND \"v_name\" = ?"));
    q.addBindValue(module);
    q.addBindValue(name);
    exec(q);
    return q.next();
}

QStringList TLayoutStore::LayoutNames(const QString &module) const
{
    QSqlQuery q(Connection());
    prepareOrFail(q, QStringLiteral("SELECT \"v_name\" FROM \"qvpnt_way\" WHERE \"v_module\" = ?"));
    q.addBindValue(module);
    exec(q);
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString TLayoutStore::DefaultLayoutName(const QString &module) const
{
    return ReadIniValue(IniPath(), module, QStringLiteral("defaultway"));
}

void TLayoutStore::WriteDefaultLayout(const QString &module, const QString &name) const
{
    WriteIniValue(IniPath(), module, QStringLiteral("defaultway"), name);
}

// ---- Deleting, exporting and importing --------------------------------------

namespace {

// A connection of its own to a layout file, removed when it goes.
class FileConnection {
public:
    FileConnection(const QString &path, bool readOnly)
        : m_name(QStringLiteral("qvprint_file_%1").arg(++connectionCounter))
    {
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(path);
            if (readOnly)
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open())
                error = db.lastError().text();
        }
        if (!error.isEmpty()) {
            QSqlDatabase::removeDatabase(m_name);
            throw TPrintError(error);
        }
    }
    ~FileConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

const QStringList &copyOrder()
{
    static const QStringList order{QStringLiteral("qvpnt_gridcol"), QStringLiteral("qvpnt_item"),
                                   QStringLiteral("qvpnt_scene"), QStringLiteral("qvpnt_way")};
    return order;
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString wrongFormat()
{
    return QStringLiteral("请选择正确的文件格式！");
}

// The file holds the four tables with exactly the store's columns.
void checkLayoutFile(QSqlDatabase db)
{
    const QStringList tables = db.tables(QSql::Tables);
    if (db.lastError().isValid())
        throw TPrintError(wrongFormat());
    for (const TableDef *def : allTables()) {
        QString found;
        for (const QString &t : tables) {
            if (t.compare(QLatin1String(def->name), Qt::CaseInsensitive) == 0)
                found = t;
        }
        if (found.isEmpty())
            throw TPrintError(wrongFormat());
        const QSqlRecord rec = db.record(found);
        if (rec.count() != int(def->columns.size()))
            throw TPrintError(wrongFormat());
        for (const ColumnDef &c : def->columns) {
            if (rec.indexOf(QLatin1String(c.name)) < 0)
                throw TPrintError(wrongFormat());
        }
    }
}

} // namespace

void TLayoutStore::DeleteLayout(const QString &module, const QString &name)
{
    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw TPrintError(db.lastError().text());
    try {
        for (const QString &table : {QStringLiteral("qvpnt_way"), QStringLiteral("qvpnt_scene"),
                                     QStringLiteral("qvpnt_item"), QStringLiteral("qvpnt_gridcol")}) {
            QSqlQuery q(db);
            prepareOrFail(q, QStringLiteral("DELETE FROM %1 WHERE \"v_module\" = ? AND \"v_name\" = ?").arg(quoted(table)));
            q.addBindValue(module);
            q.addBindValue(name);
            exec(q);
        }
        if (!db.commit())
            throw TPrintError(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
}

void TLayoutStore::ExportLayouts(const QString &path, const QString &module, const QStringList &names) const
{
    if (names.isEmpty())
        throw TPrintError(QStringLiteral("请选择要导出的方案！"));
    if (sameFile(path, FilePath()) || QFileInfo(path).absoluteFilePath() == QFileInfo(FilePath()).absoluteFilePath())
        throw TPrintError(QStringLiteral("不能导出到打印方案库本身！"));
    // Built beside the target and moved into place once complete, so a
    // failed export leaves an existing file as it was.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        {
            FileConnection file(partial, false);
            CreateLayoutTables(file.db());
            QSqlDatabase target = file.db();
            if (!target.transaction())
                throw TPrintError(target.lastError().text());
            try {
                for (const QString &name : names) {
                    for (const QString &table : copyOrder())
                        CopyLayoutRows(Connection(), target, table, QString(), name, module);
                }
                if (!target.commit())
                    throw TPrintError(target.lastError().text());
            } catch (...) {
                target.rollback();
                throw;
            }
        }
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw TPrintError(QStringLiteral("覆盖文件失败！"));
        if (!QFile::rename(partial, path))
            throw TPrintError(QStringLiteral("覆盖文件失败！"));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

QStringList TLayoutStore::ImportableLayouts(const QString &path, const QString &module) const
{
    if (!QFileInfo(path).isFile())
        throw TPrintError(wrongFormat());
    FileConnection file(path, true);
    checkLayoutFile(file.db());
    QSqlQuery q(file.db());
    if (!q.prepare(QStringLiteral("SELECT \"v_name\" FROM \"qvpnt_way\" WHERE \"v_module\" = ?")))
        throw TPrintError(wrongFormat());
    q.addBindValue(module);
    if (!q.exec())
        throw TPrintError(wrongFormat());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList TLayoutStore::ImportLayouts(const QString &path, const QString &module, const QStringList &names)
{
    if (!QFileInfo(path).isFile())
        throw TPrintError(wrongFormat());
    FileConnection file(path, true);
    checkLayoutFile(file.db());
    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw TPrintError(db.lastError().text());
    QStringList stored;
    try {
        for (const QString &name : names) {
            QString target = name;
            while (LayoutExists(module, target) || stored.contains(target))
                target += QStringLiteral("~1");
            for (const QString &table : copyOrder())
                CopyLayoutRows(file.db(), db, table, target, name, module);
            stored << target;
        }
        if (!db.commit())
            throw TPrintError(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
    return stored;
}

// ---- Copying between stores ---------------------------------------------------

void CopyLayoutRows(QSqlDatabase source, QSqlDatabase target, const QString &table, const QString &newName,
                    const QString &name, const QString &module)
{
    const QString toName = newName.isEmpty() ? name : newName;
    const QString t = quoted(table);

    QSqlQuery read(source);
    read.setForwardOnly(true);
    if (name.isEmpty()) {
        prepareOrFail(read, QStringLiteral("SELECT * FROM %1").arg(t));
    } else {
        prepareOrFail(read, QStringLiteral("SELECT * FROM %1 WHERE \"v_module\" = ? AND \"v_name\" = ?").arg(t));
        read.addBindValue(module);
        read.addBindValue(name);
    }
    exec(read);

    // Joins a transaction the caller has begun; else runs in one of its own.
    const bool own = target.transaction();
    try {
        QSqlQuery del(target);
        if (name.isEmpty()) {
            prepareOrFail(del, QStringLiteral("DELETE FROM %1").arg(t));
        } else {
            prepareOrFail(del, QStringLiteral("DELETE FROM %1 WHERE \"v_module\" = ? AND \"v_name\" = ?").arg(t));
            del.addBindValue(module);
            del.addBindValue(toName);
        }
        exec(del);

        while (read.next()) {
            const QSqlRecord rec = read.record();
            QStringList names, marks;
            QVariantList values;
            for (int i = 0; i < rec.count(); ++i) {
                const QSqlField field = rec.field(i);
                const QVariant v = read.value(i);
                QVariant value;
                QString mark = QStringLiteral("?");
                switch (field.metaType().id()) {
                case QMetaType::QString:
                    value = v.toString();
                    mark = QStringLiteral("coalesce(?, '')"); // null and empty text both copy as ''
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                    value = v.isNull() ? qlonglong(0) : v.toLongLong();
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    value = v.isNull() ? 0.0 : v.toDouble();
                    break;
                default:
                    throw TPrintError(QStringLiteral("遇到未知类型！"));
                }
                if (!name.isEmpty() && field.name().compare(QLatin1String("v_name"), Qt::CaseInsensitive) == 0)
                    value = toName;
                names << quoted(field.name());
                marks << mark;
                values << value;
            }
            QSqlQuery ins(target);
            if (!ins.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, names.join(", "), marks.join(", "))))
                fail(ins);
            for (const QVariant &v : values)
                ins.addBindValue(v);
            exec(ins);
        }
        if (own && !target.commit())
            throw TPrintError(target.lastError().text());
    } catch (...) {
        if (own)
            target.rollback();
        throw;
    }
}

// ---- Ini file --------------------------------------------------------------

namespace {
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool sectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        *name = t.mid(1, t.size() - 2).trimmed();
        return true;
    }
    return false;
}

bool keyLine(const QString &line, const QString &key, QString *value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    *value = line.mid(eq + 1).trimmed();
    return true;
}
} // namespace

QString ReadIniValue(const QString &path, const QString &section, const QString &key)
{
    bool inSection = false;
    for (const QString &line : readLines(path)) {
        QString name, value;
        if (sectionHeader(line, &name))
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && keyLine(line, key, &value))
            return value;
    }
    return QString();
}

void WriteIniValue(const QString &path, const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines(path);
    const QString entry = key + QLatin1Char('=') + value;
    bool inSection = false, written = false;
    qsizetype lastOfSection = -1;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        QString name, old;
        if (sectionHeader(lines.at(i), &name)) {
            if (inSection)
                break;
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                lastOfSection = i;
        } else if (inSection) {
            if (keyLine(lines.at(i), key, &old)) {
                lines[i] = entry;
                written = true;
            } else if (!lines.at(i).trimmed().isEmpty()) {
                lastOfSection = i;
            }
        }
    }
    if (!written) {
        if (lastOfSection >= 0) {
            lines.insert(lastOfSection + 1, entry);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        }
    }

    // Written whole under a temporary name and renamed into place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw TPrintError(f.errorString());
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit())
        throw TPrintError(f.errorString());
}

} // namespace qvprint
