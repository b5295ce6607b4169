/*
 * Runs the property dialog for the items selected in a print layout. The constructor builds all
 * pages, puts in tabs those that suit the first selected item, and then reads that item's values
 * into the widgets. Edits stay in the widgets and in two font members until Apply checks them and
 * writes the values of the tabbed pages to each selected item. Lengths are shown in millimetres
 * and stored in pixels, converted through the densities given to the constructor and the layout's
 * scale. The column table has no editing of its own: an event filter turns clicks and keys into
 * cycling values or placing one of two shared editors over a cell.
 */
#include "ToolProperty.h"

#include "CvGrids.h"
#include "GridList.h"
#include "LayoutStore.h"
#include "PrintContext.h"
#include "ttext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QStyle>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace qvprint {

namespace {

// The position in this list is the sum type modulo 16, so the order is part of the stored value:
// moving an entry would change what existing layouts print as their caption.
const QStringList &sumForms()
{
    static const QStringList forms{
        QStringLiteral("小写数"), QStringLiteral("大写数"), QStringLiteral("分"),     QStringLiteral("角"),
        QStringLiteral("元"),     QStringLiteral("十元"),   QStringLiteral("百元"),   QStringLiteral("千元"),
        QStringLiteral("万元"),   QStringLiteral("十万元"), QStringLiteral("百万元"), QStringLiteral("千万元"),
        QStringLiteral("亿元"),   QStringLiteral("十亿元"), QStringLiteral("百亿元"), QStringLiteral("千亿元")};
    return forms;
}

// The index is used directly as the item's alignment: three vertical positions within each of
// three horizontal ones. Index 5 is 1 * 3 + 2, centre and bottom. ColumnAlignLabel keeps the same
// order.
QStringList alignNames()
{
    return {QStringLiteral("左上对齐"), QStringLiteral("左中对齐"), QStringLiteral("左下对齐"),
            QStringLiteral("中上对齐"), QStringLiteral("中中对齐"), QStringLiteral("中下对齐"),
            QStringLiteral("右上对齐"), QStringLiteral("右中对齐"), QStringLiteral("右下对齐")};
}

// The index goes unchanged to SetBarType and comes back from BarType, so entries may be added at
// the end but not moved or inserted.
QStringList barTypeNames()
{
    return {QStringLiteral("Code_2_5_interleaved"), QStringLiteral("Code_2_5_industrial"),
            QStringLiteral("Code_2_5_matrix"),      QStringLiteral("Code39"),
            QStringLiteral("Code39Extended"),       QStringLiteral("Code128A"),
            QStringLiteral("Code128B"),             QStringLiteral("Code128C"),
            QStringLiteral("Code93"),               QStringLiteral("Code93Extended"),
            QStringLiteral("CodeMSI"),              QStringLiteral("CodePostNet"),
            QStringLiteral("CodeCodabar"),          QStringLiteral("CodeEAN8"),
            QStringLiteral("CodeEAN13"),            QStringLiteral("CodeUPC_A"),
            QStringLiteral("CodeUPC_E0"),           QStringLiteral("CodeUPC_E1"),
            QStringLiteral("CodeUPC_Supp2"),        QStringLiteral("CodeUPC_Supp5"),
            QStringLiteral("CodeEAN128A"),          QStringLiteral("CodeEAN128B"),
            QStringLiteral("CodeEAN128C")};
}

// The colour lists: named colours, with the item's own added when it is
// none of them.
const QList<QPair<QString, QColor>> &namedColors()
{
    // The colour itself is the second half of each pair and becomes the item data of the combo
    // boxes. Green is (0, 128, 0) here, not Qt::green, which is (0, 255, 0) and would be added as
    // a separate entry.
    static const QList<QPair<QString, QColor>> colors{
        {QStringLiteral("黑色"), Qt::black},         {QStringLiteral("白色"), Qt::white},
        {QStringLiteral("红色"), Qt::red},           {QStringLiteral("绿色"), QColor(0, 128, 0)},
        {QStringLiteral("蓝色"), Qt::blue},          {QStringLiteral("黄色"), Qt::yellow},
        {QStringLiteral("灰色"), QColor(128, 128, 128)}, {QStringLiteral("银色"), QColor(192, 192, 192)}};
    return colors;
}

// Selects the entry whose data equals the colour and adds one when there is none, so that applying
// the dialog without touching the box gives back the item's own colour. QColor(255, 128, 0), for
// example, is added as "#ff8000".
void selectColor(QComboBox *box, const QColor &c)
{
    int at = box->findData(c);
    if (at < 0) {
        box->addItem(c.name(), c);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

// Eight decimals keep a pixel position intact through the text box: 100 pixels at 96 dpi read
// 26.45833333 mm, which rounds back to 100 when applied.
QString mm8(double v)
{
    return QString::number(v, 'f', 8);
}

double numberOrZero(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Halves round away from zero, 2.5 to 3 and -2.5 to -3. The bound comes first so that the result
// fits an int whatever the size of the input.
int roundToInt(double v)
{
    return int(std::lround(qBound(-1e9, v, 1e9)));
}

// Shows name and size alone, so a change of bold or italic leaves the sample text as it was.
QString fontSample(const TItemFont &f)
{
    return QStringLiteral("%1,%2").arg(f.Name).arg(f.Size);
}

// Column editor columns.
enum { ColNo, ColField, ColCaption, ColWidth, ColHeadAlign, ColDataAlign, ColPrecision, ColSum };

} // namespace

// Splits the number into 16 forms times 3 ranges. Type 20 gives form 20 % 16 = 4 and range 20 / 16
// = 1, hence "元(总计)". Numbers outside 0 to 47 give an empty string.
QString TFrmToolProperty::SumTypeName(int sumType)
{
    static const QStringList ranges{QStringLiteral("(小计)"), QStringLiteral("(总计)"), QStringLiteral("(总计/2)")};
    if (sumType < 0 || sumType > 47)
        return QString();
    return sumForms().at(sumType % 16) + ranges.at(sumType / 16);
}

// The column table holds these labels as its cell text and alignFromLabel searches them to get the
// number back, so they must stay distinct. A number outside 0 to 8 gives an empty cell.
QString TFrmToolProperty::ColumnAlignLabel(int align)
{
    static const QStringList labels{QStringLiteral("0-左上"), QStringLiteral("1-左中"), QStringLiteral("2-左下"),
                                    QStringLiteral("3-中上"), QStringLiteral("4-中中"), QStringLiteral("5-中下"),
                                    QStringLiteral("6-右上"), QStringLiteral("7-右中"), QStringLiteral("8-右下")};
    return align >= 0 && align <= 8 ? labels.at(align) : QString();
}

// The reverse of ColumnAlignLabel. An empty or unknown label gives -1, which the click handler
// takes as "no value yet" and Apply as "leave the column's alignment alone".
static int alignFromLabel(const QString &label)
{
    for (int i = 0; i <= 8; ++i) {
        if (TFrmToolProperty::ColumnAlignLabel(i) == label)
            return i;
    }
    return -1;
}

// The parent owns the box; the caller still has to put it in a layout. Filling an empty box makes
// its first entry current, so callers connect their signals afterwards.
QComboBox *TFrmToolProperty::list(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(entries);
    return box;
}

// hx and vy are pixels per millimetre; a value that is not positive falls back to 96 dpi, about
// 3.78. The layout is held by reference and must outlive the dialog. grids may be null, which
// leaves the lists of grids and fields empty.
TFrmToolProperty::TFrmToolProperty(TPrintScene &layout, double hx, double vy, const TGridList *grids, QWidget *owner)
    : QDialog(owner), m_layout(layout), m_hx(hx > 0 ? hx : 96 / 25.4), m_vy(vy > 0 ? vy : 96 / 25.4), m_grids(grids)
{
    setObjectName(QStringLiteral("FrmToolProperty"));
    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(m_tabs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto add = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default, so Return in a text box would press one of
        // them. Return is wanted for moving through the column editors instead.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(add("BtnOk", QStringLiteral("确定(&O)")), &QPushButton::clicked, this, &TFrmToolProperty::Confirm);
    // Cancel just closes the dialog; values that an earlier press of the apply button wrote to the
    // items stay there.
    connect(add("BtnCancel", QStringLiteral("取消(&C)")), &QPushButton::clicked, this, &QDialog::reject);
    connect(add("BtnApply", QStringLiteral("应用(&A)")), &QPushButton::clicked, this, &TFrmToolProperty::Apply);
    outer->addLayout(buttons);

    // The first selected item decides the pages and the values shown, even when several are
    // selected. With an empty selection the type stays 0 and nothing is read.
    TCustomTool *item = m_layout.Selection.Count() > 0 ? m_layout.Selection.Get(0) : nullptr;
    m_type = item ? item->ItemType() : 0;
    // All seven pages are built whatever the type, because readItem, the signal handlers and Apply
    // use widgets from pages that may not be shown.
    buildGeneral();
    buildLook();
    buildPlace();
    buildData();
    buildGrid();
    buildColumns();
    buildBarcode();
    switch (m_type) {
    case itText:
        setWindowTitle(QStringLiteral("项目属性-[文字]"));
        // The tab caption travels in the page's accessible name, set by page(). The order of this
        // list is the order of the tabs.
        for (QWidget *w : {m_general, m_look, m_place, m_data})
            m_tabs->addTab(w, w->accessibleName());
        m_tabs->setCurrentWidget(m_data);
        break;
    case itGrid:
        setWindowTitle(QStringLiteral("项目属性-[表格]"));
        for (QWidget *w : {m_general, m_look, m_place, m_grid, m_columnsPage})
            m_tabs->addTab(w, w->accessibleName());
        m_tabs->setCurrentWidget(m_grid);
        break;
    case itBarCode:
        setWindowTitle(QStringLiteral("项目属性-[条码]"));
        for (QWidget *w : {m_general, m_look, m_place, m_data, m_barcode})
            m_tabs->addTab(w, w->accessibleName());
        m_tabs->setCurrentWidget(m_barcode);
        break;
    default:
        setWindowTitle(QStringLiteral("项目属性-[未知]"));
        m_tabs->addTab(m_general, m_general->accessibleName());
        break;
    }
    // Pages not shown belong to the dialog all the same.
    for (QWidget *w : {m_general, m_look, m_place, m_data, m_grid, m_columnsPage, m_barcode}) {
        // A child widget outside the tab control has no place in a layout and would show over the
        // dialog's top left corner. Apply makes the same indexOf test to leave the values of such
        // pages unwritten.
        if (m_tabs->indexOf(w) < 0)
            w->hide();
    }
    // Comes last because it sets widgets on all pages and relies on the connected handlers and the
    // filled lists.
    if (item)
        readItem();
}

// Makes a page that is not in the tab control yet. The caption is parked as the accessible name
// until the constructor knows whether the page becomes a tab.
static QWidget *page(QWidget *parent, const char *name, const QString &caption)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAccessibleName(caption);
    return w;
}

void TFrmToolProperty::buildGeneral()
{
    m_general = page(this, "TabGeneral", QStringLiteral("常规"));
    auto *l = new QVBoxLayout(m_general);
    m_visible = new QCheckBox(QStringLiteral("可见"), m_general);
    m_visible->setObjectName(QStringLiteral("ChkVisible"));
    l->addWidget(m_visible);
    l->addStretch(1);
}

void TFrmToolProperty::buildLook()
{
    m_look = page(this, "TabLook", QStringLiteral("外观"));
    auto *f = new QFormLayout(m_look);
    auto *fontRow = new QHBoxLayout;
    m_fontSample = new QLineEdit(m_look);
    m_fontSample->setObjectName(QStringLiteral("EdtFont"));
    m_fontSample->setReadOnly(true);
    auto *fontButton = new QPushButton(QStringLiteral("…"), m_look);
    fontButton->setObjectName(QStringLiteral("BtnFont"));
    fontRow->addWidget(m_fontSample);
    fontRow->addWidget(fontButton);
    f->addRow(QStringLiteral("文字字体："), fontRow);
    // The choice lands in m_font, not in the item, so it takes effect with Apply. Leaving the font
    // dialog with Cancel changes nothing.
    connect(fontButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // ToQFont works from a pixel height, so the point size is set again afterwards to make the
        // font dialog open on the size the item stores. Both are held to at least 1 because Qt
        // refuses sizes of zero or less.
        QFont start = m_font.ToQFont(qMax(1, m_font.PixelHeight(m_vy)));
        start.setPointSize(qMax(1, m_font.Size));
        const QFont chosen = QFontDialog::getFont(&ok, start, this);
        if (!ok)
            return;
        m_font.Name = HeapCopy(chosen.family());
        // pointSize() is -1 for a font sized in pixels; the lower bound turns that into 1.
        m_font.Size = qBound(1, chosen.pointSize(), MaxFontSize);
        m_font.Bold = chosen.bold();
        m_font.Italic = chosen.italic();
        m_font.Underline = chosen.underline();
        m_font.StrikeOut = chosen.strikeOut();
        m_fontSample->setText(fontSample(m_font));
    });
    m_align = list(m_look, "CmbAlign", alignNames());
    f->addRow(QStringLiteral("对齐方式："), m_align);
    m_borderStyle = list(m_look, "CmbBorderStyle",
                         {QStringLiteral("实线"), QStringLiteral("划线"), QStringLiteral("点划线"),
                          QStringLiteral("双点划线"), QStringLiteral("虚线")});
    f->addRow(QStringLiteral("边框类型："), m_borderStyle);
    auto *widthRow = new QHBoxLayout;
    m_borderWidthText = new QLineEdit(m_look);
    m_borderWidthText->setObjectName(QStringLiteral("EdtBorderWidth"));
    m_borderWidthText->setReadOnly(true);
    m_borderWidth = new QSpinBox(m_look);
    m_borderWidth->setObjectName(QStringLiteral("UdBorderWidth"));
    // The unit is a tenth of a millimetre, so the range is 0.1 to 10.0 mm. A one-pixel pen at 96
    // dpi is 0.26 mm, shows as 3, and goes back as 0.3 * 3.78 = 1.13, again one pixel.
    m_borderWidth->setRange(1, 100);
    widthRow->addWidget(m_borderWidthText);
    widthRow->addWidget(m_borderWidth);
    f->addRow(QStringLiteral("边框宽度："), widthRow);
    m_borderColor = new QComboBox(m_look);
    m_borderColor->setObjectName(QStringLiteral("CmbBorderColor"));
    m_backColor = new QComboBox(m_look);
    m_backColor->setObjectName(QStringLiteral("CmbBackColor"));
    // Both boxes get the same list, with the colour as item data. Apply reads that data and not
    // the text, so the names can be changed freely.
    for (const auto &[name, color] : namedColors()) {
        m_borderColor->addItem(name, color);
        m_backColor->addItem(name, color);
    }
    f->addRow(QStringLiteral("边框颜色："), m_borderColor);
    f->addRow(QStringLiteral("背景颜色："), m_backColor);
    m_showBorder = new QCheckBox(QStringLiteral("显示边框"), m_look);
    m_showBorder->setObjectName(QStringLiteral("ChkShowBorder"));
    m_transparent = new QCheckBox(QStringLiteral("透明"), m_look);
    m_transparent->setObjectName(QStringLiteral("ChkTransparent"));
    m_wordWrap = new QCheckBox(QStringLiteral("折行"), m_look);
    m_wordWrap->setObjectName(QStringLiteral("ChkWordWrap"));
    f->addRow(m_showBorder);
    f->addRow(m_transparent);
    f->addRow(m_wordWrap);
}

void TFrmToolProperty::buildPlace()
{
    m_place = page(this, "TabPlace", QStringLiteral("位置"));
    auto *f = new QFormLayout(m_place);
    // Adds one row of text box and unit label and returns the box. The box takes any text; limits
    // and unreadable input are dealt with in Apply.
    auto edit = [&](const char *name, const QString &caption) {
        auto *e = new QLineEdit(m_place);
        e->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout;
        row->addWidget(e);
        row->addWidget(new QLabel(QStringLiteral("毫米"), m_place));
        f->addRow(caption, row);
        return e;
    };
    m_left = edit("EdtLeft", QStringLiteral("左 边 距："));
    m_top = edit("EdtTop", QStringLiteral("上 边 距："));
    m_width = edit("EdtWidth", QStringLiteral("项目宽度："));
    m_height = edit("EdtHeight", QStringLiteral("项目高度："));
    // The index counts quarter turns and is cast to TAngleDegree in Apply, so the order of the
    // entries must follow that enumeration.
    m_angle = list(m_place, "CmbAngle",
                   {QStringLiteral("旋转0度"), QStringLiteral("旋转90度"), QStringLiteral("旋转180度"),
                    QStringLiteral("旋转270度")});
    f->addRow(QStringLiteral("旋转角度："), m_angle);
}

// The rows are grouped in panels because the source of the text decides which of them apply.
// showSourcePanels shows and hides whole panels, which takes the row labels along with the fields.
void TFrmToolProperty::buildData()
{
    m_data = page(this, "TabData", QStringLiteral("数据"));
    auto *l = new QVBoxLayout(m_data);
    // Returns the form layout of a new panel; its parentWidget() is the panel itself, which is
    // what the members below keep for hiding.
    auto panel = [&](const char *name) {
        auto *w = new QWidget(m_data);
        w->setObjectName(QLatin1String(name));
        l->addWidget(w);
        return new QFormLayout(w);
    };
    QFormLayout *f = panel("PanSource");
    // The index of an entry is compared with the ts constants and stored as TTextSource, so this
    // order must match that enumeration.
    m_source = list(m_data, "CmbSource",
                    {QStringLiteral("常量"), QStringLiteral("数据库"), QStringLiteral("合计数据"),
                     QStringLiteral("条件判断"), QStringLiteral("日期时间")});
    f->addRow(QStringLiteral("数据来源："), m_source);
    f = panel("PanText");
    m_textPanel = f->parentWidget();
    m_constText = new QLineEdit(m_data);
    m_constText->setObjectName(QStringLiteral("EdtText"));
    f->addRow(QStringLiteral("文    字："), m_constText);
    f = panel("PanGrid");
    m_gridPanel = f->parentWidget();
    m_dataGrid = list(m_data, "CmbDataGrid", m_grids ? m_grids->Names() : QStringList());
    f->addRow(QStringLiteral("数 据 表："), m_dataGrid);
    f = panel("PanField");
    m_fieldPanel = f->parentWidget();
    m_dataField = list(m_data, "CmbDataField", {});
    f->addRow(QStringLiteral("项    目："), m_dataField);
    m_displayMode = list(m_data, "CmbDisplayMode", {QStringLiteral("0 - 只显示第一行"), QStringLiteral("1 - 每页显示一行")});
    f->addRow(QStringLiteral("显示方式："), m_displayMode);
    f = panel("PanSum");
    m_sumPanel = f->parentWidget();
    QStringList sums;
    // The list index equals the sum type because the names are added in order from 0 to 47.
    for (int i = 0; i < 48; ++i)
        sums << SumTypeName(i);
    m_sumType = list(m_data, "CmbSumType", sums);
    f->addRow(QStringLiteral("合计类型："), m_sumType);
    m_pageRows = new QLineEdit(m_data);
    m_pageRows->setObjectName(QStringLiteral("EdtPageRows"));
    f->addRow(QStringLiteral("每页行数："), m_pageRows);
    f = panel("PanCondition");
    m_conditionPanel = f->parentWidget();
    m_condition = new QPlainTextEdit(m_data);
    m_condition->setObjectName(QStringLiteral("MemCondition"));
    f->addRow(QStringLiteral("条    件："), m_condition);
    connect(m_condition, &QPlainTextEdit::textChanged, this, [this] {
        // At most 8000 characters.
        if (m_condition->toPlainText().size() > 8000) {
            // setPlainText emits textChanged as well; without the block the handler would be
            // entered again from its own cut.
            const QSignalBlocker block(m_condition);
            m_condition->setPlainText(m_condition->toPlainText().left(8000));
        }
    });
    m_conditionFields = new QListWidget(m_data);
    m_conditionFields->setObjectName(QStringLiteral("LstFields"));
    f->addRow(QStringLiteral("供选字段："), m_conditionFields);
    f = panel("PanFormat");
    m_formatPanel = f->parentWidget();
    m_dateFormat = list(m_data, "CmbFormat",
                        {QStringLiteral("YYYY-MM-DD"), QStringLiteral("hh:mm:ss"), QStringLiteral("YYYY-MM-DD hh:mm:ss"),
                         QStringLiteral("MM/DD/YYYY"), QStringLiteral("DD/MM/YYYY")});
    // Lets the user type a format that is not listed. It also lets readItem show such a format,
    // since setCurrentText on a box that is not editable ignores text it does not find.
    m_dateFormat->setEditable(true);
    f->addRow(QStringLiteral("格    式："), m_dateFormat);
    l->addStretch(1);
    // Connected once all panels exist, because showSourcePanels touches each of them.
    connect(m_source, &QComboBox::currentIndexChanged, this, &TFrmToolProperty::showSourcePanels);
    // The list of condition fields is filled here only while the condition source is chosen;
    // otherwise showSourcePanels fills it when the user switches to that source.
    connect(m_dataGrid, &QComboBox::currentIndexChanged, this,
            [this] { fillColumnsOf(m_dataGrid, m_dataField, m_source->currentIndex() == tsCondition ? m_conditionFields : nullptr); });
}

void TFrmToolProperty::buildGrid()
{
    m_grid = page(this, "TabGrid", QStringLiteral("表格"));
    auto *f = new QFormLayout(m_grid);
    m_gridName = list(m_grid, "CmbGridName", m_grids ? m_grids->Names() : QStringList());
    f->addRow(QStringLiteral("数 据 表："), m_gridName);
    m_rowCount = new QSpinBox(m_grid);
    m_rowCount->setObjectName(QStringLiteral("SpnRowCount"));
    // At least one row here; Apply raises the minimum when the head or subtotal row is switched
    // on, because that depends on the two check boxes.
    m_rowCount->setRange(1, MaxGridRows);
    f->addRow(QStringLiteral("表格行数："), m_rowCount);
    m_colCount = new QSpinBox(m_grid);
    m_colCount->setObjectName(QStringLiteral("SpnColCount"));
    m_colCount->setRange(0, MaxGridColumns);
    f->addRow(QStringLiteral("表格列数："), m_colCount);
    m_showHead = new QCheckBox(QStringLiteral("显示表头"), m_grid);
    m_showHead->setObjectName(QStringLiteral("ChkShowHead"));
    f->addRow(m_showHead);
    auto *fontRow = new QHBoxLayout;
    m_headFontSample = new QLineEdit(m_grid);
    m_headFontSample->setObjectName(QStringLiteral("EdtHeadFont"));
    m_headFontSample->setReadOnly(true);
    auto *fontButton = new QPushButton(QStringLiteral("…"), m_grid);
    fontButton->setObjectName(QStringLiteral("BtnHeadFont"));
    fontRow->addWidget(m_headFontSample);
    fontRow->addWidget(fontButton);
    f->addRow(QStringLiteral("表头字体："), fontRow);
    // Works like the font button of the look page but on m_headFont, so the head of the grid and
    // its body keep separate fonts.
    connect(fontButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        QFont start = m_headFont.ToQFont(qMax(1, m_headFont.PixelHeight(m_vy)));
        start.setPointSize(qMax(1, m_headFont.Size));
        const QFont chosen = QFontDialog::getFont(&ok, start, this);
        if (!ok)
            return;
        m_headFont.Name = HeapCopy(chosen.family());
        m_headFont.Size = qBound(1, chosen.pointSize(), MaxFontSize);
        m_headFont.Bold = chosen.bold();
        m_headFont.Italic = chosen.italic();
        m_headFont.Underline = chosen.underline();
        m_headFont.StrikeOut = chosen.strikeOut();
        m_headFontSample->setText(fontSample(m_headFont));
    });
    m_fullnull = new QCheckBox(QStringLiteral("不足数据行数补空行"), m_grid);
    m_fullnull->setObjectName(QStringLiteral("ChkFullnull"));
    f->addRow(m_fullnull);
    m_showSum = new QCheckBox(QStringLiteral("页尾小计"), m_grid);
    m_showSum->setObjectName(QStringLiteral("ChkShowSum"));
    m_sumText = new QLineEdit(m_grid);
    m_sumText->setObjectName(QStringLiteral("EdtSumText"));
    f->addRow(m_showSum, m_sumText);
    m_showTotal = new QCheckBox(QStringLiteral("显示合计"), m_grid);
    m_showTotal->setObjectName(QStringLiteral("ChkShowTotal"));
    m_totalText = new QLineEdit(m_grid);
    m_totalText->setObjectName(QStringLiteral("EdtTotalText"));
    f->addRow(m_showTotal, m_totalText);
    auto *sumColRow = new QHBoxLayout;
    m_sumCol = new QSpinBox(m_grid);
    m_sumCol->setObjectName(QStringLiteral("SpnSumCol"));
    // 0 is a stored value too: it must survive the dialog unchanged.
    m_sumCol->setRange(0, MaxGridColumns);
    sumColRow->addWidget(new QLabel(QStringLiteral("在"), m_grid));
    sumColRow->addWidget(m_sumCol);
    sumColRow->addWidget(new QLabel(QStringLiteral("列"), m_grid));
    f->addRow(sumColRow);
    // toggled fires on a change and not when the box is set to the state it already has, so
    // readItem sets the enabled state of both texts itself.
    connect(m_showSum, &QCheckBox::toggled, m_sumText, &QWidget::setEnabled);
    connect(m_showTotal, &QCheckBox::toggled, m_totalText, &QWidget::setEnabled);
    // The column table is created later, in buildColumns. Connecting after the ranges are set
    // keeps the handler from running before the table exists.
    connect(m_colCount, &QSpinBox::valueChanged, this, &TFrmToolProperty::ColumnCountChanged);
    // Choosing another grid refills the list of the field editor. The fields already written in
    // the column table stay as they are.
    connect(m_gridName, &QComboBox::currentIndexChanged, this, [this] { fillColumnsOf(m_gridName, m_fieldEditor, nullptr); });
}

// Row 0 of the table holds the titles and row r the layout column r - 1. The two editors are
// shared by all cells and are moved over the one being edited.
void TFrmToolProperty::buildColumns()
{
    m_columnsPage = page(this, "TabColumns", QStringLiteral("列属性"));
    auto *l = new QVBoxLayout(m_columnsPage);
    m_columns = new TCvStringGrid(m_columnsPage);
    m_columns->setObjectName(QStringLiteral("GrdColumns"));
    m_columns->SetColCount(8);
    m_columns->SetRowCount(1);
    m_columns->SetFixedRows(1);
    m_columns->SetFixedCols(1);
    m_columns->SetAlignment(taCenter);
    const QStringList titles{QStringLiteral("序号"),     QStringLiteral("字段名称"), QStringLiteral("列 标 题"),
                             QStringLiteral("宽度(mm)"), QStringLiteral("标题对齐"), QStringLiteral("列对齐"),
                             QStringLiteral("精度"),     QStringLiteral("小计")};
    const int widths[] = {30, 100, 100, 55, 54, 55, 33, 31};
    m_columns->SetRows(0, titles);
    // Each column is at least as wide as its title in the dialog's font, and
    // the grid asks for room for all eight, so none lies off to the right.
    const QFontMetrics metrics(m_columns->font());
    int total = 0;
    for (int c = 0; c < 8; ++c) {
        // The 12 pixels leave some air around the title, and the fixed width counts only when it
        // is larger. Under a larger font the columns therefore grow and titles are not cut.
        const int w = qMax(widths[c], metrics.horizontalAdvance(titles.at(c)) + 12);
        m_columns->SetColWidths(c, w);
        total += w;
    }
    m_columns->setMinimumWidth(total + 2 * m_columns->frameWidth() +
                               m_columns->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    // The view's own editors stay off because the clicks and keys handled in eventFilter decide
    // what a cell does.
    m_columns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(m_columns);
    // A child of the viewport, not of the table: visualRect gives viewport coordinates, and
    // openEditor uses them directly as the editor's geometry.
    m_fieldEditor = new QComboBox(m_columns->viewport());
    m_fieldEditor->setObjectName(QStringLiteral("CmbField"));
    m_fieldEditor->hide();
    m_cellEditor = new QLineEdit(m_columns->viewport());
    m_cellEditor->setObjectName(QStringLiteral("EdtCell"));
    m_cellEditor->hide();
    // A scroll area receives mouse presses on its viewport but keys on the view itself, so both
    // are watched.
    m_columns->viewport()->installEventFilter(this);
    m_columns->installEventFilter(this);
    m_fieldEditor->installEventFilter(this);
    m_cellEditor->installEventFilter(this);
    // activated fires for a choice by the user and not for setCurrentIndex. That matters because
    // the handler also overwrites the caption: merely opening the editor must not replace a
    // caption the user has typed.
    connect(m_fieldEditor, &QComboBox::activated, this, [this](int index) {
        if (m_editRow < 1)
            return;
        const QString field = m_fieldEditor->itemText(index);
        m_columns->SetCells(ColField, m_editRow, field);
        m_columns->SetCells(ColCaption, m_editRow, field);
    });
    // Each keystroke goes straight to the table, so closing or moving the editor has nothing left
    // to save. textEdited stays silent when openEditor fills the box with setText.
    connect(m_cellEditor, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_editRow >= 1 && m_editCol >= 0)
            m_columns->SetCells(m_editCol, m_editRow, text);
    });
}

void TFrmToolProperty::buildBarcode()
{
    m_barcode = page(this, "TabBarcode", QStringLiteral("条码"));
    auto *f = new QFormLayout(m_barcode);
    // The index is the stored bar code type, both when reading and when applying.
    m_barType = list(m_barcode, "CmbBarType", barTypeNames());
    f->addRow(QStringLiteral("条码类型："), m_barType);
    m_barCheck = new QCheckBox(QStringLiteral("带校验位"), m_barcode);
    m_barCheck->setObjectName(QStringLiteral("ChkBarCheck"));
    m_showText = new QCheckBox(QStringLiteral("显示文字"), m_barcode);
    m_showText->setObjectName(QStringLiteral("ChkShowText"));
    f->addRow(m_barCheck);
    f->addRow(m_showText);
}

// Takes the names from row 0 of the grid chosen in the first box and puts them into either target;
// each may be null. When there is no such grid the targets end up empty, except for the blank
// entry of the field editor.
void TFrmToolProperty::fillColumnsOf(QComboBox *grid, QComboBox *columns, QListWidget *fields)
{
    QStringList names;
    if (m_grids) {
        if (const TTextGrid *g = m_grids->FindGrid(grid->currentText())) {
            for (int c = 0; c < g->ColCount(); ++c)
                names << g->Cells(c, 0);
        }
    }
    if (columns) {
        // Must be read before clear(), which empties the current text. The choice is then found
        // again by name, since the same field may have another position in the new grid.
        const QString kept = columns->currentText();
        columns->clear();
        // The blank entry lets a layout column go without a field.
        if (columns == m_fieldEditor)
            columns->addItem(QString());
        columns->addItems(names);
        // findText gives -1 for a name the new grid lacks, which leaves nothing selected. Apply
        // refuses such an empty selection for a database text when the data page is in front.
        columns->setCurrentIndex(columns->findText(kept));
    }
    if (fields) {
        fields->clear();
        fields->addItems(names);
    }
}

// Runs whenever the source changes and once at the end of reading a text. The sum source needs the
// grid, the field and the sum panels together, while the condition source has its own field list
// beside the grid.
void TFrmToolProperty::showSourcePanels()
{
    const int s = m_source->currentIndex();
    m_textPanel->setVisible(s == tsConst);
    m_gridPanel->setVisible(s == tsData || s == tsSum || s == tsCondition);
    m_fieldPanel->setVisible(s == tsData || s == tsSum);
    m_sumPanel->setVisible(s == tsSum);
    m_conditionPanel->setVisible(s == tsCondition);
    m_formatPanel->setVisible(s == tsDateTime);
    // The handler of the grid box skips this list while another source is chosen, so it may be
    // stale or empty by the time the condition panel appears.
    if (s == tsCondition)
        fillColumnsOf(m_dataGrid, nullptr, m_conditionFields);
}

// Fills the widgets from the first selected item, which must exist. The common values come first,
// then those of a text, a grid or a bar code, for which qobject_cast gives null when the item is
// of another kind.
void TFrmToolProperty::readItem()
{
    TCustomTool *item = m_layout.Selection.Get(0);
    m_visible->setChecked(item->ItemVisible());
    m_font = item->Font();
    m_fontSample->setText(fontSample(m_font));
    m_align->setCurrentIndex(item->Alignment());
    m_showBorder->setChecked(item->ShowBorder());
    m_borderStyle->setCurrentIndex(StoredPenStyle(item->Pen().style()));
    // Pen widths are converted with the density alone, without the layout's scale; Apply does the
    // same on the way back.
    const double widthMm = item->Pen().width() / m_hx;
    m_borderWidthText->setText(QString::number(widthMm, 'f', 1));
    m_borderWidth->setValue(roundToInt(widthMm * 10));
    selectColor(m_borderColor, item->Pen().color());
    selectColor(m_backColor, item->Brush().color());
    m_transparent->setChecked(item->Transparent());
    m_wordWrap->setChecked(item->WordWrap());
    // A scale that is not positive counts as 1, which avoids dividing by zero or flipping signs
    // below.
    const double scale = m_layout.Scale > 0 ? m_layout.Scale : 1.0;
    // The widget reaches GripMargin beyond the item on each side, so the item's edge is Left() +
    // GripMargin. With an edge at 200 pixels, a scale of 2 and 4 pixels per millimetre the box
    // shows 200 / 2 / 4 = 25 mm.
    m_left->setText(mm8((item->Left() + GripMargin) / scale / m_hx));
    m_top->setText(mm8((item->Top() + GripMargin) / scale / m_vy));
    // The margin is on both sides, hence taken off twice.
    m_width->setText(mm8((item->Width() - 2 * GripMargin) / scale / m_hx));
    m_height->setText(mm8((item->Height() - 2 * GripMargin) / scale / m_vy));
    m_angle->setCurrentIndex(item->Angle());

    if (auto *t = qobject_cast<TptCustomText *>(item)) {
        m_source->setCurrentIndex(t->TextSource());
        m_constText->setText(t->Caption());
        m_dataGrid->setCurrentIndex(m_dataGrid->findText(t->Grid()));
        // Called directly because selecting the grid emits no signal when its index was already
        // current, as with the first entry. The field list has to be filled before the item's
        // field can be looked up in it.
        fillColumnsOf(m_dataGrid, m_dataField, nullptr);
        m_dataField->setCurrentIndex(m_dataField->findText(t->Field()));
        m_displayMode->setCurrentIndex(qBound(0, t->DisplayMode(), 1));
        // A stored type outside the 48 known ones shows as the first entry.
        m_sumType->setCurrentIndex(t->SumType() >= 0 && t->SumType() <= 47 ? t->SumType() : 0);
        m_pageRows->setText(QString::number(t->PageRows()));
        m_condition->setPlainText(t->Condition());
        m_dateFormat->setCurrentText(t->DateFormat());
    }
    // Needed even after setting the source above: the box starts on index 0, so a constant text
    // changes no index and emits nothing, and the panels would all stay visible.
    showSourcePanels();
    if (auto *g = qobject_cast<TptGrid *>(item)) {
        m_gridName->setCurrentIndex(m_gridName->findText(g->Grid()));
        // As with the text's grid, the signal may not have fired, and the field editor needs its
        // list before a cell is opened.
        fillColumnsOf(m_gridName, m_fieldEditor, nullptr);
        m_rowCount->setValue(g->RowCount());
        m_showHead->setChecked(g->ShowHead());
        m_headFont = g->HeadFont();
        m_headFontSample->setText(fontSample(m_headFont));
        m_fullnull->setChecked(g->Fullnull());
        m_showSum->setChecked(g->ShowSum());
        m_sumText->setText(g->SumText());
        m_sumText->setEnabled(g->ShowSum());
        m_showTotal->setChecked(g->ShowTotal());
        m_totalText->setText(g->TotalText());
        m_totalText->setEnabled(g->ShowTotal());
        m_sumCol->setValue(g->SumCol());
        {
            // Keeps ColumnCountChanged from running, since the rows are sized and filled from the
            // item just below and need no defaults.
            const QSignalBlocker block(m_colCount);
            m_colCount->setValue(g->ColCount());
        }
        // One row more than there are columns, for the titles.
        m_columns->SetRowCount(g->ColCount() + 1);
        for (int i = 0; i < g->ColCount(); ++i) {
            const TptGridColumn &c = g->Column(i);
            // Column i goes to row i + 1. The alignments are written as labels and the subtotal
            // flag as a tick or an empty cell, the forms that the click handler and Apply expect.
            m_columns->SetRows(i + 1, {QString::number(i + 1), c.Field, c.Caption, QString::number(c.Width),
                                       ColumnAlignLabel(c.HeadAlign), ColumnAlignLabel(c.DataAlign),
                                       QString::number(c.Precision), c.Sum ? QStringLiteral("√") : QString()});
        }
    } else {
        m_sumText->setEnabled(false);
        m_totalText->setEnabled(false);
    }
    if (auto *b = qobject_cast<TptBarCode *>(item)) {
        m_barType->setCurrentIndex(b->BarType());
        m_showText->setChecked(b->ShowText());
        m_barCheck->setChecked(b->BarCheck());
    }
}

// Fits the table to a new column count and gives added rows their defaults. Going from 3 to 5
// columns takes the row count from 4 to 6 and fills rows 4 and 5; when the count shrinks, the loop
// does not run.
void TFrmToolProperty::ColumnCountChanged(int count)
{
    // The row being edited may be about to disappear, so the editors must let go of it first.
    closeEditors();
    const int old = m_columns->RowCount();
    m_columns->SetRowCount(count + 1);
    for (int r = old; r <= count; ++r) {
        m_columns->SetCells(ColNo, r, QString::number(r));
        // Defaults go into empty cells alone, so text the table still holds for a row is kept.
        // They are 10 mm wide, title centred, data left and centred vertically, and precision -1.
        if (m_columns->Cells(ColWidth, r).isEmpty())
            m_columns->SetCells(ColWidth, r, QStringLiteral("10"));
        if (m_columns->Cells(ColHeadAlign, r).isEmpty())
            m_columns->SetCells(ColHeadAlign, r, ColumnAlignLabel(4));
        if (m_columns->Cells(ColDataAlign, r).isEmpty())
            m_columns->SetCells(ColDataAlign, r, ColumnAlignLabel(1));
        if (m_columns->Cells(ColPrecision, r).isEmpty())
            m_columns->SetCells(ColPrecision, r, QStringLiteral("-1"));
    }
}

// Hiding loses no input because both editors write to the table as they are used. A row of -1
// means that no cell is being edited, which the editor handlers and eventFilter test for.
void TFrmToolProperty::closeEditors()
{
    m_fieldEditor->hide();
    m_cellEditor->hide();
    m_editRow = m_editCol = -1;
}

// Moves the current cell and lays the matching editor over it. The previous editor is closed even
// when the row is refused; for columns that are clicked through instead of edited, the current
// cell moves and no editor appears.
void TFrmToolProperty::openEditor(int row, int col)
{
    closeEditors();
    if (row < 1 || row >= m_columns->RowCount())
        return;
    m_columns->setCurrentCell(row, col);
    // Measured after setCurrentCell, since making the cell current may scroll the table.
    const QRect r = m_columns->visualRect(m_columns->model()->index(row, col));
    if (col == ColField) {
        m_editRow = row;
        m_editCol = col;
        m_fieldEditor->setGeometry(r);
        // A field that the chosen grid does not have gives -1 and an empty editor, yet the table
        // keeps its text until the user picks another entry.
        m_fieldEditor->setCurrentIndex(m_fieldEditor->findText(m_columns->Cells(col, row)));
        m_fieldEditor->show();
        m_fieldEditor->setFocus();
    } else if (col == ColCaption || col == ColWidth) {
        m_editRow = row;
        m_editCol = col;
        m_cellEditor->setGeometry(r);
        m_cellEditor->setText(m_columns->Cells(col, row));
        m_cellEditor->show();
        m_cellEditor->setFocus();
    }
}

// The left button steps a value forward and the right one back; text cells open their editor on
// the left button alone. The title row and rows outside the table are ignored.
void TFrmToolProperty::columnEditorClick(int row, int col, Qt::MouseButton button)
{
    if (row < 1 || row >= m_columns->RowCount())
        return;
    const bool forward = button == Qt::LeftButton;
    switch (col) {
    case ColField:
    case ColCaption:
    case ColWidth:
        if (forward)
            openEditor(row, col);
        break;
    case ColHeadAlign:
    case ColDataAlign: {
        closeEditors();
        int a = alignFromLabel(m_columns->Cells(col, row));
        // Runs round the nine labels: left on 8 gives 0 and right on 0 gives 8. An empty or
        // unknown label is -1 here, so left starts at 0 and right at 8.
        a = forward ? (a < 0 ? 0 : (a + 1) % 9) : (a <= 0 ? 8 : a - 1);
        m_columns->SetCells(col, row, ColumnAlignLabel(a));
        break;
    }
    case ColPrecision: {
        closeEditors();
        bool ok = false;
        int p = m_columns->Cells(col, row).toInt(&ok);
        // Text that is no number or lies outside the cycle is taken as -1 first, so the next left
        // click gives 0 and the next right click 9.
        if (!ok || p < -1 || p > 9)
            p = -1;
        // The cycle covers -1 to 9: left on 9 goes back to -1, and right on -1 goes to 9.
        p = forward ? (p >= 9 ? -1 : p + 1) : (p <= -1 ? 9 : p - 1);
        m_columns->SetCells(col, row, QString::number(p));
        break;
    }
    case ColSum:
        closeEditors();
        // Either button toggles the tick. Apply tests whether the cell is empty, so the sign
        // itself carries no meaning.
        m_columns->SetCells(col, row, m_columns->Cells(col, row).isEmpty() ? QStringLiteral("√") : QString());
        break;
    default: break;
    }
}

// Returning true ends the handling of an event, so the table or the editor does not see it as
// well. Whatever is not handled goes on to QDialog.
bool TFrmToolProperty::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_columns->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_columns->indexAt(e->position().toPoint());
        if (index.isValid() && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)) {
            // The press is swallowed below, so the view will not move its current cell by itself.
            m_columns->setCurrentCell(index.row(), index.column());
            columnEditorClick(index.row(), index.column(), e->button());
            return true;
        }
    } else if ((watched == m_fieldEditor || watched == m_cellEditor) && event->type() == QEvent::KeyPress) {
        // Keys in the editors move to a neighbouring cell and open its editor.
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = m_editRow, col = m_editCol;
        // Without a cell being edited there is nowhere to move from, and the key keeps its usual
        // effect.
        if (row < 1)
            return QDialog::eventFilter(watched, event);
        const int lastRow = m_columns->RowCount() - 1;
        // Swallowed even at the first and last row; otherwise the arrow would step through the
        // entries of the field editor.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const int to = key == Qt::Key_Up ? row - 1 : row + 1;
            if (to >= 1 && to <= lastRow)
                openEditor(to, col);
            return true;
        }
        // Return goes on from the field to the caption beside it. The field has been written to
        // the table by then if the user picked one.
        if (watched == m_fieldEditor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            openEditor(row, col + 1);
            return true;
        }
        // With text selected, the arrow keys keep their normal use of dropping the selection.
        if (watched == m_cellEditor && !m_cellEditor->hasSelectedText()) {
            // Left leaves the cell only when the cursor stands at the start of the text, so it
            // still moves within the text. From the caption this leads back to the field editor.
            if (key == Qt::Key_Left && m_cellEditor->cursorPosition() == 0 && col > ColField) {
                openEditor(row, col - 1);
                return true;
            }
            // The same at the end of the text, and no further than the width, the last column that
            // has an editor.
            if (key == Qt::Key_Right && m_cellEditor->cursorPosition() == m_cellEditor->text().size() &&
                col < ColWidth) {
                openEditor(row, col + 1);
                return true;
            }
        }
    } else if ((watched == m_fieldEditor || watched == m_cellEditor) && event->type() == QEvent::FocusOut) {
        // Leaving an editor hides it, unless its own list took the focus.
        auto *w = static_cast<QWidget *>(watched);
        // Waits for the next turn of the event loop, because the new focus widget is not settled
        // while FocusOut is being delivered. With the editor as context, the call is dropped if
        // the editor is destroyed first.
        QTimer::singleShot(0, w, [this, w] {
            // Hides the editor if it is still visible and the focus is neither on it nor on a
            // child of it. The drop-down list of the field editor is a window of its own, hence
            // the extra test.
            if (w->isVisible() && !w->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != w &&
                !(w == m_fieldEditor && m_fieldEditor->view()->isVisible()))
                w->hide();
        });
    } else if (watched == m_columns && event->type() == QEvent::KeyPress) {
        // The space bar acts as a left click on the current cell.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            // With no current cell the row is -1, which columnEditorClick ignores.
            columnEditorClick(m_columns->currentRow(), m_columns->currentColumn(), Qt::LeftButton);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Makes its checks before writing, so a refusal leaves all items untouched and returns false.
// After that each selected item gets the values of the tabbed pages, position and size included,
// as far as its kind has them.
bool TFrmToolProperty::Apply()
{
    Applied = false;
    // Shows the message, brings the page concerned to the front and gives the false that Apply
    // returns.
    const auto refuse = [this](const QString &text, QWidget *page) {
        ShowPrintMessage(this, text);
        m_tabs->setCurrentWidget(page);
        return false;
    };
    if (m_tabs->currentWidget() == m_data) {
        const int s = m_source->currentIndex();
        // An index of -1 means that nothing is selected in the box.
        if ((s == tsData || s == tsCondition) && m_dataGrid->currentIndex() < 0)
            return refuse(QStringLiteral("请选择数据表!"), m_data);
        if (s == tsData && m_dataField->currentIndex() < 0)
            return refuse(QStringLiteral("请选择项目!"), m_data);
    }
    // A grid keeps at least one data row below its head and subtotal rows.
    if (m_tabs->indexOf(m_grid) >= 0) {
        // With both head and subtotal shown, fixed is 2 and the grid needs at least 3 rows; with
        // neither, 1 is enough.
        const int fixed = (m_showHead->isChecked() ? 1 : 0) + (m_showSum->isChecked() ? 1 : 0);
        if (m_rowCount->value() < fixed + 1)
            return refuse(QStringLiteral("表格行数必须多于表头和小计的行数!"), m_grid);
    }
    // Indexed below as general, look, place, data, grid and bar code. The column page needs no
    // entry of its own because it is tabbed together with the grid page. Pages without a tab hold
    // no values of the item and must not be written.
    const bool shows[] = {m_tabs->indexOf(m_general) >= 0, m_tabs->indexOf(m_look) >= 0,
                          m_tabs->indexOf(m_place) >= 0,   m_tabs->indexOf(m_data) >= 0,
                          m_tabs->indexOf(m_grid) >= 0,    m_tabs->indexOf(m_barcode) >= 0};
    const double scale = m_layout.Scale > 0 ? m_layout.Scale : 1.0;
    for (int n = 0; n < m_layout.Selection.Count(); ++n) {
        TCustomTool *item = m_layout.Selection.Get(n);
        if (!item)
            continue;
        if (shows[0])
            item->SetItemVisible(m_visible->isChecked());
        if (shows[1]) {
            item->SetFont(m_font);
            item->SetAlignment(m_align->currentIndex());
            item->SetShowBorder(m_showBorder->isChecked());
            // The pen is copied, changed and set back, so properties that the dialog does not
            // offer are kept. The brush below is treated the same way.
            QPen pen = item->Pen();
            pen.setStyle(PenStyleFromStored(m_borderStyle->currentIndex()));
            // From tenths of a millimetre to pixels: 5 at 96 dpi is 0.5 * 3.78 = 1.89, a pen of 2
            // pixels.
            pen.setWidth(roundToInt(m_borderWidth->value() / 10.0 * m_hx));
            pen.setColor(m_borderColor->currentData().value<QColor>());
            item->SetPen(pen);
            QBrush brush = item->Brush();
            brush.setColor(m_backColor->currentData().value<QColor>());
            item->SetBrush(brush);
            item->SetTransparent(m_transparent->isChecked());
            item->SetWordWrap(m_wordWrap->isChecked());
        }
        if (shows[2]) {
            // Sizes held to what a stored layout may hold.
            const double l = qBound(-MaxPageMm, numberOrZero(m_left->text()), MaxPageMm);
            const double t = qBound(-MaxPageMm, numberOrZero(m_top->text()), MaxPageMm);
            const double w = qBound(0.0, numberOrZero(m_width->text()), MaxPageMm);
            const double h = qBound(0.0, numberOrZero(m_height->text()), MaxPageMm);
            // The reverse of readItem: 25 mm at a scale of 2 and 4 pixels per millimetre gives
            // 200, moved out by GripMargin. The size grows by the margin of both sides, so a size
            // of 0 still leaves a widget with its grips.
            item->SetBounds(roundToInt(l * scale * m_hx) - GripMargin, roundToInt(t * scale * m_vy) - GripMargin,
                            roundToInt(w * scale * m_hx) + 2 * GripMargin, roundToInt(h * scale * m_vy) + 2 * GripMargin);
            item->SetAngle(TAngleDegree(qBound(0, m_angle->currentIndex(), 3)));
        }
        auto *text = qobject_cast<TptCustomText *>(item);
        // The page follows the first selected item, so other kinds in a mixed selection are passed
        // over here and in the grid and bar code parts.
        if (shows[3] && text) {
            const int s = qBound(0, m_source->currentIndex(), 4);
            text->SetTextSource(TTextSource(s));
            // The caption is derived from the source: a sum over the field "金额" with type 20
            // becomes "金额元(总计)". Only a constant takes it from the text box.
            switch (s) {
            case tsConst: text->SetCaption(m_constText->text()); break;
            case tsData: text->SetCaption(m_dataField->currentText()); break;
            case tsSum: text->SetCaption(m_dataField->currentText() + m_sumType->currentText()); break;
            case tsCondition: text->SetCaption(QStringLiteral("条件判断")); break;
            case tsDateTime: text->SetCaption(QStringLiteral("日期") + m_dateFormat->currentText()); break;
            default: break;
            }
            // The settings of all sources are stored, not just those of the chosen one, so they
            // are still there when the user switches the source later.
            text->SetGrid(m_dataGrid->currentText());
            text->SetField(m_dataField->currentText());
            text->SetSumType(qMax(0, m_sumType->currentIndex()));
            bool ok = false;
            const int rows = m_pageRows->text().trimmed().toInt(&ok);
            // Text that is no whole number gives 0, the same as a negative number.
            text->SetPageRows(ok ? qBound(0, rows, MaxGridRows) : 0);
            text->SetCondition(m_condition->toPlainText());
            text->SetDateFormat(m_dateFormat->currentText());
            text->SetDisplayMode(qMax(0, m_displayMode->currentIndex()));
        }
        auto *grid = qobject_cast<TptGrid *>(item);
        if (shows[4] && grid) {
            grid->SetGrid(m_gridName->currentText());
            grid->SetRowCount(m_rowCount->value());
            // Set before the columns are written, because the loop below reaches into columns that
            // have to exist by then.
            grid->SetColCount(m_colCount->value());
            grid->SetShowHead(m_showHead->isChecked());
            grid->SetHeadFont(m_headFont);
            grid->SetFullnull(m_fullnull->isChecked());
            grid->SetShowSum(m_showSum->isChecked());
            grid->SetSumText(m_sumText->text());
            grid->SetShowTotal(m_showTotal->isChecked());
            grid->SetTotalText(m_totalText->text());
            grid->SetSumCol(m_sumCol->value());
            // Skips the title row and stops at the shorter of the table and the grid, so Column()
            // is not asked for an index beyond the grid's count.
            for (int r = 1; r < m_columns->RowCount() && r - 1 < grid->ColCount(); ++r) {
                TptGridColumn &c = grid->Column(r - 1);
                c.Field = m_columns->Cells(ColField, r);
                c.Caption = m_columns->Cells(ColCaption, r);
                c.Width = qBound(0.0, numberOrZero(m_columns->Cells(ColWidth, r)), MaxPageMm);
                const int head = alignFromLabel(m_columns->Cells(ColHeadAlign, r));
                // A cell without a known label leaves the column's alignment as it was; the data
                // alignment below follows the same rule.
                if (head >= 0)
                    c.HeadAlign = head;
                const int data = alignFromLabel(m_columns->Cells(ColDataAlign, r));
                if (data >= 0)
                    c.DataAlign = data;
                bool ok = false;
                const int p = m_columns->Cells(ColPrecision, r).toInt(&ok);
                // A number is held between -1 and MaxPrecision, while unreadable text gives 0 and
                // not the default of -1.
                c.Precision = ok ? qBound(-1, p, MaxPrecision) : 0;
                c.Sum = !m_columns->Cells(ColSum, r).isEmpty();
            }
            // The columns were changed through a reference and not through a setter, so the
            // repaint is requested explicitly.
            grid->update();
        }
        auto *bar = qobject_cast<TptBarCode *>(item);
        if (shows[5] && bar) {
            bar->SetBarType(m_barType->currentIndex());
            bar->SetShowText(m_showText->isChecked());
            bar->SetBarCheck(m_barCheck->isChecked());
        }
        item->update();
    }
    // Applied tells whether the latest call went through, as it is cleared on entry. AppliedOnce
    // is not cleared here, so it still reports an earlier success after a later refusal.
    Applied = true;
    AppliedOnce = true;
    return true;
}

// The dialog stays open when Apply refuses, with the page at fault in front, so the input can be
// corrected.
void TFrmToolProperty::Confirm()
{
    if (Apply())
        accept();
}

} // namespace qvprint
