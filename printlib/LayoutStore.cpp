/*
 * Keeps print layouts in an SQLite file and each module's default layout in an ini file under the
 * same folder. Open has to come first: it registers a Qt connection under this object's own name,
 * and the database methods fetch it through Connection, which throws when it is absent. SaveLayout
 * turns pixels into millimetres, checks all rows and then replaces the layout in one transaction.
 * ReadLayout makes the reverse trip and holds many of the stored values to limits. The ini
 * functions at the end work on a path alone and need no open store.
 */
#include "LayoutStore.h"

#include "LayoutSchema.h"
#include "PrintError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <vector>

// The layout store's own file: opening it, saving, loading, listing and
// deleting layouts, and each module's default layout in the ini file.

namespace qvprint {

using namespace schema;

namespace {

// Column names, placeholders and bound values all follow the order of the table's columns, because
// the question marks are filled by position. A row entry whose name is not a column is never
// looked at, so a misspelt name in SaveLayout would silently leave the default in place.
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
        // The variant is converted to the column's declared kind here, whatever type SaveLayout
        // put in, and lengths are rounded to six decimals on the way.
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
    // NULL or a text that is not a number reads as 0. Callers check the range themselves where a
    // stray number would do harm.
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
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. A value of 1e12 is first cut to
    // 1e9, which still fits an int.
    return int(std::nearbyint(qBound(-1e9, v, 1e9)));
}

// A stored length held to [low, high] millimetres; NaN counts as low.
double boundedMm(double v, double low, double high)
{
    // NaN compares false with everything, so qBound cannot be relied on to bring it into range.
    // Infinities need no case of their own: qBound sends them to low or high.
    if (std::isnan(v))
        return low;
    return qBound(low, v, high);
}

// Serves plain texts and bar codes alike. readTextFields reads the same nine columns back, so a
// field added to one function has to be added to the other.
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
    // The range is tested before the cast, so an unknown number in the file becomes tsConst and
    // not a TTextSource outside the enumeration.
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

} // namespace

// ---- Store -----------------------------------------------------------------

TLayoutStore::TLayoutStore(const QString &folder)
    : m_folder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder),
      m_connectionName(newConnectionName("store"))
{
}

// Qt holds a connection by name beyond the life of the object that added it, so it has to be taken
// off the list here.
TLayoutStore::~TLayoutStore()
{
    Close();
}

QString TLayoutStore::FilePath() const
{
    // Whatever the extension suggests, Open hands this file to Qt's SQLite driver. The folder is
    // the application's own directory when the constructor was given an empty one.
    return QDir(m_folder).filePath(QStringLiteral("qvPrint.mdb"));
}

QString TLayoutStore::IniPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("parameter/printcfg.ini"));
}

void TLayoutStore::Open()
{
    // Lets Open be called again on an open store: the old connection is dropped first and a new
    // one is made under the same name.
    Close();
    QString error;
    {
        // The inner block ends the life of db before removeDatabase runs, because Qt wants no
        // handle left on a connection being removed. The error text is copied out for the same
        // reason.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(FilePath());
        if (!db.open())
            error = db.lastError().text();
    }
    if (!error.isEmpty()) {
        // Without this the name would stay registered after a failed opening, and Connection would
        // hand out a closed database instead of throwing.
        QSqlDatabase::removeDatabase(m_connectionName);
        throw TPrintError(error);
    }
    // SQLite creates a missing file on opening, so the tables may all be absent at this point.
    CreateLayoutTables(Connection());
}

void TLayoutStore::Close()
{
    // With nothing registered there is nothing to close, so Close may run before Open and more
    // than once.
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The false keeps Qt from opening the connection merely to close it. As in Open, the
        // handle must be gone before the name is removed.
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
    // Handles returned here all refer to the same connection, so a transaction begun through one
    // covers queries made through another. Callers should not keep a handle past Close.
    if (!QSqlDatabase::contains(m_connectionName))
        throw TPrintError(QStringLiteral("打印方案库没有打开"));
    return QSqlDatabase::database(m_connectionName, false);
}

void TLayoutStore::SaveLayout(const TPrintScene &layout, const QString &module, const QString &name,
                              const PixelsPerMm &ppm, bool defaultLayout)
{
    const double hx = ppm.x, vy = ppm.y;
    // Rows wait here until the whole layout has been converted and checked, which leaves only
    // deleting and inserting for the transaction.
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
        // The index is the place in the list, with empty places counted, so numbers may have gaps
        // but do not repeat within a layout, as the key requires.
        row[QStringLiteral("v_index")] = i;
        row[QStringLiteral("v_order")] = item->Order();
        row[QStringLiteral("v_itemtype")] = int(item->ItemType());
        row[QStringLiteral("v_itemvisable")] = flag(item->ItemVisible());
        row[QStringLiteral("v_TextFont")] = FontToText(item->Font());
        row[QStringLiteral("v_Alignment")] = item->Alignment();
        row[QStringLiteral("v_ShowBorder")] = flag(item->ShowBorder());
        row[QStringLiteral("v_BorderStyle")] = StoredPenStyle(item->Pen().style());
        // A pen has one width for both directions, so the horizontal density is used here and
        // again in ReadLayout.
        row[QStringLiteral("v_BorderWidth")] = item->Pen().width() / s / hx;
        row[QStringLiteral("v_BorderColor")] = TColorFromColor(item->Pen().color());
        row[QStringLiteral("v_BackColor")] = TColorFromColor(item->Brush().color());
        row[QStringLiteral("v_Transparent")] = flag(item->Transparent());
        row[QStringLiteral("v_WordWrap")] = flag(item->WordWrap());
        // A control is larger than its item by GripMargin on each side, and that margin does not
        // grow with the scale. It is therefore taken out first, then the scale, then the density.
        // If Left plus the margin is 80 pixels, scale 2 and 4 pixels per millimetre give 80 / 2 /
        // 4 = 10 mm.
        row[QStringLiteral("v_Left")] = (item->Left() + GripMargin) / s / hx;
        row[QStringLiteral("v_Top")] = (item->Top() + GripMargin) / s / vy;
        row[QStringLiteral("v_Width")] = (item->Width() - 2 * GripMargin) / s / hx;
        row[QStringLiteral("v_Height")] = (item->Height() - 2 * GripMargin) / s / vy;
        row[QStringLiteral("v_Angle")] = int(item->Angle());
        // Items of every kind start with 1 in these four columns instead of the 0 from newRow; a
        // grid overwrites the first two with its own counts.
        row[QStringLiteral("v_gridRowCount")] = 1;
        row[QStringLiteral("v_gridColCount")] = 1;
        row[QStringLiteral("v_sceneHNum")] = 1;
        row[QStringLiteral("v_sceneVNum")] = 1;
        if (const auto *text = qobject_cast<const TptCustomText *>(item))
            fillTextRow(row, *text);
        // A bar code is also a TptCustomText, so both branches run for it and its row holds the
        // text columns as well.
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
                // The same number as in the grid's own row; ReadLayout selects the columns by it
                // and sorts them by v_xh.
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
        // One text that is too long refuses the whole layout. A caption of 300 units against a
        // limit of 255 throws here, while the stored layout is still untouched.
        const QString problem = lengthProblem(p);
        if (!problem.isEmpty())
            throw TPrintError(problem);
    }

    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw TPrintError(db.lastError().text());
    try {
        // Old rows have to go first, since new ones may carry the same keys. Saving is a full
        // replacement: an item taken out of the layout leaves no row behind.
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
        // A failed commit lands here too. The deletions are undone along with the insertions, and
        // the caller gets the error that started it.
        db.rollback();
        throw;
    }

    // The ini file is outside the transaction, so it is written only after the commit and a failed
    // save leaves the default alone. If this write throws, the layout itself is already stored.
    if (defaultLayout)
        WriteDefaultLayout(module, name);
}

void TLayoutStore::ReadLayout(TPrintScene &layout, const QString &module, const QString &name, QWidget *owner,
                              const PixelsPerMm &ppm, const std::function<void(TCustomTool *)> &onNewItem) const
{
    // Conversion runs opposite to SaveLayout: millimetres times density give pixels, positions
    // then lose GripMargin and sizes gain it twice. The margin is applied before rounding, so each
    // bound is rounded once.
    const double hx = ppm.x, vy = ppm.y;
    QSqlDatabase db = Connection();
    // A layout out of bounds is refused before anything is built from it.
    CheckStoredLayout(db, module, name);
    // The check above throws before this point, so a refused layout leaves the caller's object
    // unchanged.
    layout.Module = module;
    layout.LayoutName = name;

    QSqlQuery scene(db);
    prepareOrFail(scene, QStringLiteral("SELECT * FROM \"qvpnt_scene\" WHERE \"v_module\" = ? AND \"v_name\" = ? "
                                 "ORDER BY \"v_no\""));
    scene.addBindValue(module);
    scene.addBindValue(name);
    exec(scene);
    // Only the first row by v_no is used. Without one, the page size and margins of layout keep
    // the values they had.
    if (scene.next()) {
        const double width = readNum(scene, "v_PageWidth");
        const double height = readNum(scene, "v_PageHeight");
        layout.PageWidth = width;
        layout.PageHeight = height;
        // Width and height have passed CheckStoredLayout and can serve as upper limits: a left
        // margin of 500 on a page 210 wide becomes 210.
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
    // Items found here are added to layout.Items, which this method does not empty beforehand.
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
            // The counts come from the file and are bounded before the grid is sized by them. A
            // grid keeps at least one row but may have no columns. The column count has to be set
            // before Column is used further down.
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
            // Stored rows beyond the column count are ignored, and when there are too few the
            // remaining columns stay as SetColCount left them. With a count of 3, five stored rows
            // fill columns 0 to 2.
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

        // The continue in the default case goes on with the next stored row, so item is not null
        // from here on.
        layout.Items.Add(item);
        item->SetScale(layout.Scale);
        item->SetOrder(readInt(q, "v_order"));
        item->SetItemVisible(readFlag(q, "v_itemvisable"));
        item->SetFont(TextToFont(readText(q, "v_TextFont")));
        item->SetAlignment(readInt(q, "v_Alignment"));
        item->SetShowBorder(readFlag(q, "v_ShowBorder"));
        QPen pen(ColorFromTColor(readInt(q, "v_BorderColor")));
        pen.setStyle(PenStyleFromStored(readInt(q, "v_BorderStyle")));
        // The width is limited in millimetres first and turned into pixels afterwards. A border of
        // 0.5 mm, if within the limit, at 5 pixels per millimetre is 2.5 and becomes a pen of 2.
        pen.setWidth(roundHalfEven(boundedMm(readNum(q, "v_BorderWidth"), 0, MaxBorderMm) * hx));
        item->SetPen(pen);
        item->SetBrush(QBrush(ColorFromTColor(readInt(q, "v_BackColor"))));
        item->SetTransparent(readFlag(q, "v_Transparent"));
        item->SetWordWrap(readFlag(q, "v_WordWrap"));
        const int angle = readInt(q, "v_Angle");
        // An angle outside the enumeration falls back to ad000 before any cast is made.
        item->SetAngle(angle >= ad000 && angle <= ad270 ? TAngleDegree(angle) : ad000);
        // Positions may lie off the page (the designer allows it), but not
        // further than a page's largest size; sizes are never negative.
        item->SetBounds(roundHalfEven(boundedMm(readNum(q, "v_Left"), -MaxPageMm, MaxPageMm) * hx - GripMargin),
                        roundHalfEven(boundedMm(readNum(q, "v_Top"), -MaxPageMm, MaxPageMm) * vy - GripMargin),
                        roundHalfEven(boundedMm(readNum(q, "v_Width"), 0, MaxPageMm) * hx + 2 * GripMargin),
                        roundHalfEven(boundedMm(readNum(q, "v_Height"), 0, MaxPageMm) * vy + 2 * GripMargin));
        // Called last, so the receiver sees an item with its font, pen and bounds already set. The
        // test is needed because calling an empty std::function throws.
        if (onNewItem)
            onNewItem(item);
    }
}

bool TLayoutStore::LayoutExists(const QString &module, const QString &name) const
{
    QSqlQuery q(Connection());
    // The row in qvpnt_way alone decides. A save writes it in the same transaction as the other
    // tables, so it stands for the whole layout.
    prepareOrFail(q, QStringLiteral("SELECT 1 FROM \"qvpnt_way\" WHERE \"v_module\" = ? AND \"v_name\" = ?"));
    q.addBindValue(module);
    q.addBindValue(name);
    exec(q);
    return q.next();
}

QStringList TLayoutStore::LayoutNames(const QString &module) const
{
    QSqlQuery q(Connection());
    // There is no ORDER BY, so a caller that needs a certain order has to sort the names.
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
    // The name comes back as the ini file has it. DeleteLayout does not touch that file, so the
    // name may belong to a deleted layout and LayoutExists has to confirm it.
    return ReadIniValue(IniPath(), module, QStringLiteral("defaultway"));
}

void TLayoutStore::WriteDefaultLayout(const QString &module, const QString &name) const
{
    // QSaveFile does not create folders, so the parameter folder must exist already; otherwise the
    // write throws TPrintError.
    WriteIniValue(IniPath(), module, QStringLiteral("defaultway"), name);
}

void TLayoutStore::DeleteLayout(const QString &module, const QString &name)
{
    QSqlDatabase db = Connection();
    if (!db.transaction())
        throw TPrintError(db.lastError().text());
    try {
        // One transaction covers the four tables, so a failure halfway leaves the layout complete.
        // Deleting a layout that is not there removes nothing and is no error.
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

// ---- Ini file --------------------------------------------------------------

namespace {
QStringList readLines(const QString &path)
{
    QFile f(path);
    // A missing file counts as an empty one: ReadIniValue then finds nothing and WriteIniValue
    // starts a new file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // A byte order mark left in front would keep a section header on the first line from being
    // recognised, because trimming does not remove it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break makes split return an extra empty entry: "a\nb\n" gives a, b and an empty
    // text. Since WriteIniValue ends the file with a line break again, keeping that entry would
    // add a blank line on every write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool sectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    // Blanks are dropped outside and inside the brackets, so "[ sales ]" yields sales. The name is
    // set only when the line is a header.
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        *name = t.mid(1, t.size() - 2).trimmed();
        return true;
    }
    return false;
}

bool keyLine(const QString &line, const QString &key, QString *value)
{
    // The first equals sign separates key and value, so a value may contain more of them:
    // "defaultway = a=b" gives a=b. Lines without one and lines starting with a semicolon are no
    // entries.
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
    // Section and key are matched without regard to case, and the first match wins, even if the
    // section appears several times. A missing entry and an entry with no value both give an empty
    // text.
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
            // Reaching the next header ends the search, so only the first section of that name is
            // considered. An entry added there is also the first one ReadIniValue meets.
            if (inSection)
                break;
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                lastOfSection = i;
        } else if (inSection) {
            if (keyLine(lines.at(i), key, &old)) {
                // The whole line is replaced, so the key takes the caller's spelling and blanks
                // around the equals sign go.
                lines[i] = entry;
                written = true;
            } else if (!lines.at(i).trimmed().isEmpty()) {
                // Blank lines do not move this mark, so a new entry joins the section's text and
                // stays above the gap before the next header. With "[a]", "x=1", "" and "[b]" the
                // mark is 1 and the entry goes in at 2.
                lastOfSection = i;
            }
        }
    }
    if (!written) {
        if (lastOfSection >= 0) {
            lines.insert(lastOfSection + 1, entry);
        } else {
            // A new section is set off by one blank line, unless the file is empty or already ends
            // in a blank one.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        }
    }

    // Written whole under a temporary name and renamed into place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw TPrintError(f.errorString());
    // The result of write needs no test of its own: QSaveFile remembers a failed write and commit
    // then returns false, leaving the existing file as it was.
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit())
        throw TPrintError(f.errorString());
}

} // namespace qvprint
