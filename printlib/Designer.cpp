/*
 * Builds the layout designer's window and runs its commands, from opening and saving to page
 * setup, preview, printing, import and export. The constructor first makes the widgets, then
 * UpdatePageSize creates m_page and fits the page panel and rulers to it, and only then can a
 * layout be loaded. The commands share m_page and m_modified: ConfirmDiscard asks before a changed
 * page is given up, and a successful save clears the mark. Commands that can throw run inside
 * guarded, which shows the error as a message. Optional callbacks can replace the layout choosers
 * or receive dialogs as they open.
 */
#include "Designer.h"

#include "LayoutDialogs.h"
#include "LayoutStore.h"
#include "PageSetup.h"
#include "ToolProperty.h"
#include "PrintError.h"
#include "Preview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QRubberBand>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qvprint {

namespace {

// A ruler along the top or the left of the page: yellow, with red
// millimetre ticks counted from the page's edge and the centimetres written
// beside every tenth tick.
class Ruler : public QWidget {
public:
    Ruler(Qt::Orientation orientation, const char *name, QWidget *parent)
        : QWidget(parent), m_orientation(orientation)
    {
        setObjectName(QLatin1String(name));
    }
    // Called from UpdatePageSize, so the ticks follow the measured screen resolution.
    void SetPixelsPerMm(double v)
    {
        m_step = v;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(255, 255, 0));
        p.setBrush(QColor(255, 255, 0));
        p.drawRect(rect());
        QFont f(DefaultFaceName());
        f.setPointSize(9);
        p.setFont(f);
        p.setPen(QColor(255, 0, 0));
        const bool horizontal = m_orientation == Qt::Horizontal;
        const int length = horizontal ? width() : height();
        const int across = horizontal ? height() : width();
        // With a step of zero or less the loop below would never reach the ruler's end. The
        // background is already painted by then.
        if (m_step <= 0)
            return;
        double pos = 0;
        // The position is summed as a double and cut only for drawing, so the error does not grow
        // from tick to tick: a step of 3.78 gives 0, 3, 7, 11.
        for (int k = 0; int(std::trunc(pos)) < length; ++k, pos += m_step) {
            const int at = int(std::trunc(pos));
            // The line runs from here to the edge by the page, so a smaller value means a longer
            // tick: full length at each tenth, shorter at each fifth, shortest elsewhere.
            const int from = k % 10 == 0 ? 0 : (k % 5 == 0 ? 8 : 14);
            if (horizontal)
                p.drawLine(at, from, at, across);
            else
                p.drawLine(from, at, across, at);
            // The zero tick gets no number; tick 20 is labelled 2.
            if (k >= 10 && k % 10 == 0) {
                const QString cm = QString::number(k / 10);
                if (horizontal)
                    p.drawText(QPoint(at + 2, p.fontMetrics().ascent()), cm);
                else
                    p.drawText(QPoint(1, at + 2 + p.fontMetrics().ascent()), cm);
            }
        }
    }

private:
    Qt::Orientation m_orientation;
    // Corresponds to 96 pixels per inch and holds until SetPixelsPerMm is called.
    double m_step = 96.0 / 25.4;
};

QWidget *panel(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

void paint(QWidget *w, const QColor &colour)
{
    // A plain child widget does not paint its own background, so the palette colour would not show
    // without this.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

} // namespace

QString AlignHint(AlignGlyph glyph)
{
    switch (glyph) {
    case AlignGlyph::Tops: return QStringLiteral("顶端对齐");
    case AlignGlyph::Bottoms: return QStringLiteral("底端对齐");
    case AlignGlyph::Lefts: return QStringLiteral("左对齐");
    case AlignGlyph::Rights: return QStringLiteral("右对齐");
    case AlignGlyph::SameHeight: return QStringLiteral("同高");
    case AlignGlyph::SameWidth: return QStringLiteral("同宽");
    case AlignGlyph::SpaceVertically: return QStringLiteral("垂直等距");
    case AlignGlyph::SpaceHorizontally: return QStringLiteral("水平等距");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QIcon AlignIcon(AlignGlyph glyph)
{
    // Drawn at run time on a 16 x 16 square: a dark guide line where the
    // items meet and blue blocks for the items, so each picture reads as
    // what its command does to the selection.
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor guide(0, 0, 0);
    const QColor block(40, 90, 200);
    // Blocks are filled without a pen, so they cover exactly w x h pixels.
    auto bar = [&](int x, int y, int w, int h) { p.fillRect(QRect(x, y, w, h), block); };
    auto line = [&](int x1, int y1, int x2, int y2) {
        p.setPen(QPen(guide, 1));
        p.drawLine(x1, y1, x2, y2);
    };
    switch (glyph) {
    case AlignGlyph::Tops:
        line(0, 1, 15, 1);
        bar(2, 2, 5, 12);
        bar(9, 2, 5, 7);
        break;
    case AlignGlyph::Bottoms:
        line(0, 14, 15, 14);
        bar(2, 2, 5, 12);
        bar(9, 7, 5, 7);
        break;
    case AlignGlyph::Lefts:
        line(1, 0, 1, 15);
        bar(2, 2, 12, 5);
        bar(2, 9, 7, 5);
        break;
    case AlignGlyph::Rights:
        line(14, 0, 14, 15);
        bar(2, 2, 12, 5);
        bar(7, 9, 7, 5);
        break;
    case AlignGlyph::SameHeight:
        bar(1, 2, 4, 12);
        bar(7, 2, 4, 12);
        // A measuring line with end marks: the blocks cover rows 2 to 13, and the marks sit on
        // those two rows. The picture for equal width does the same with columns.
        line(13, 1, 13, 14);
        line(12, 2, 14, 2);
        line(12, 13, 14, 13);
        break;
    case AlignGlyph::SameWidth:
        bar(2, 1, 12, 4);
        bar(2, 7, 12, 4);
        line(1, 13, 14, 13);
        line(2, 12, 2, 14);
        line(13, 12, 13, 14);
        break;
    case AlignGlyph::SpaceVertically:
        // Blocks 3 pixels thick at 0, 6 and 12 leave equal gaps of 3 pixels.
        bar(3, 0, 10, 3);
        bar(3, 6, 10, 3);
        bar(3, 12, 10, 3);
        line(1, 0, 1, 15);
        break;
    case AlignGlyph::SpaceHorizontally:
        bar(0, 3, 3, 10);
        bar(6, 3, 3, 10);
        bar(12, 3, 3, 10);
        line(0, 14, 15, 14);
        break;
    }
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

TFrmDesignMain::TFrmDesignMain(const TPrintContext &context, QWidget *owner) : QDialog(owner), m_context(context)
{
    setObjectName(QStringLiteral("FrmDesignMain"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    QFont f(DefaultFaceName());
    f.setPointSize(9);
    setFont(f);
    // Comes before UpdatePageSize, which resizes the panels and rulers made here.
    buildWindow();
    // 1. caption, 2. the empty page, 3.-4. the module's default layout.
    setWindowTitle(m_context.ModuleName);
    // Also creates m_page, which LoadLayout below needs.
    UpdatePageSize();
    // Key preview: the window sees every key of its controls first.
    qApp->installEventFilter(this);
    const QString defaultName = ReadIniValue(m_context.IniPath(), m_context.ModuleName, QStringLiteral("defaultway"));
    if (!defaultName.isEmpty()) {
        // Set before loading, so that a later save passes the layout to the store as the default
        // one, unless the page setup changes that.
        m_defaultLayout = true;
        // A default layout that cannot be read shows a message, and the window still opens with an
        // empty page.
        guarded([&] { LoadLayout(m_context.ModuleName, defaultName); });
    }
    // Comes last, so that building the window and loading the default layout do not count as a
    // change by the user.
    m_modified = false;
}

TFrmDesignMain::~TFrmDesignMain()
{
    // The items go before the page panel that holds them.
    m_page.reset();
}

// The hint is the button's visible text too. The alignment buttons switch to an icon afterwards
// and set their own tooltip.
QToolButton *TFrmDesignMain::toolButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // No glyphs: the button shows its hint; tooltips stay off.
    b->setText(hint);
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    return b;
}

void TFrmDesignMain::buildWindow()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    outer->setMenuBar(menu);
    QMenu *file = menu->addMenu(QStringLiteral("文件"));
    file->addAction(QStringLiteral("新建      Ctrl+N"))->setObjectName(QStringLiteral("MnuNew")); // no command
    connect(file->addAction(QStringLiteral("打开")), &QAction::triggered, this, &TFrmDesignMain::OpenLayout);
    connect(file->addAction(QStringLiteral("保存")), &QAction::triggered, this, &TFrmDesignMain::SaveLayout);
    file->addSeparator();
    // Each item does what its caption says.
    QAction *preview = file->addAction(QStringLiteral("预览"));
    preview->setObjectName(QStringLiteral("MnuPreview"));
    connect(preview, &QAction::triggered, this, &TFrmDesignMain::Preview);
    QAction *print = file->addAction(QStringLiteral("打印"));
    print->setObjectName(QStringLiteral("MnuPrint"));
    connect(print, &QAction::triggered, this, &TFrmDesignMain::Print);
    file->addSeparator();
    connect(file->addAction(QStringLiteral("退出")), &QAction::triggered, this, &TFrmDesignMain::close);
    QMenu *edit = menu->addMenu(QStringLiteral("编辑"));
    QAction *mnuText = edit->addAction(QStringLiteral("文字      Ctrl+N"));
    mnuText->setObjectName(QStringLiteral("MnuText"));
    connect(mnuText, &QAction::triggered, this, [this] { ArmTool(itText); });
    QAction *mnuGrid = edit->addAction(QStringLiteral("表格"));
    mnuGrid->setObjectName(QStringLiteral("MnuGrid"));
    connect(mnuGrid, &QAction::triggered, this, [this] { ArmTool(itGrid); });
    edit->addAction(QStringLiteral("条码"))->setObjectName(QStringLiteral("MnuBarCode"));
    QMenu *tools = menu->addMenu(QStringLiteral("工具"));
    QAction *mnuImport = tools->addAction(QStringLiteral("导入方案      Ctrl+I"));
    mnuImport->setObjectName(QStringLiteral("MnuImport"));
    connect(mnuImport, &QAction::triggered, this, &TFrmDesignMain::ImportLayouts);
    QAction *mnuExport = tools->addAction(QStringLiteral("导出方案"));
    mnuExport->setObjectName(QStringLiteral("MnuExport"));
    connect(mnuExport, &QAction::triggered, this, &TFrmDesignMain::ExportLayouts);
    tools->addSeparator();
    tools->addAction(QStringLiteral("另存为图片"))->setObjectName(QStringLiteral("MnuSaveImage"));

    QWidget *panel4 = panel(this, "Panel4");
    panel4->setFixedHeight(33);
    auto *bar = new QHBoxLayout(panel4);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(1);
    // Creates a button, appends it to the bar and returns it, so the calls below fix the order
    // from left to right.
    auto add = [&](const char *name, const QString &hint) {
        QToolButton *b = toolButton(panel4, name, hint);
        bar->addWidget(b);
        return b;
    };
    connect(add("BtnNew", QStringLiteral("新建")), &QToolButton::clicked, this, &TFrmDesignMain::NewLayout);
    connect(add("BtnOpen", QStringLiteral("打开")), &QToolButton::clicked, this, &TFrmDesignMain::OpenLayout);
    connect(add("BtnSave", QStringLiteral("保存")), &QToolButton::clicked, this, &TFrmDesignMain::SaveLayout);
    // The object name and the command differ here: BtnPreview prints and BtnPrint, the next one,
    // previews. The caption matches the command, so go by the caption when changing either.
    connect(add("BtnPreview", QStringLiteral("打印")), &QToolButton::clicked, this, &TFrmDesignMain::Print);
    connect(add("BtnPrint", QStringLiteral("预览")), &QToolButton::clicked, this, &TFrmDesignMain::Preview);
    connect(add("BtnSx", QStringLiteral("属性")), &QToolButton::clicked, this, &TFrmDesignMain::ItemProperties);
    connect(add("SpeedButton1", QStringLiteral("向前")), &QToolButton::clicked, this, &TFrmDesignMain::BringForward);
    connect(add("SpeedButton2", QStringLiteral("向后")), &QToolButton::clicked, this, &TFrmDesignMain::SendBackward);
    bar->addStretch(1);
    outer->addWidget(panel4);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    QWidget *panel1 = panel(this, "Panel1");
    panel1->setFixedWidth(51);
    auto *side = new QVBoxLayout(panel1);
    side->setContentsMargins(2, 2, 2, 2);
    QWidget *panel2 = panel(panel1, "Panel2");
    auto *toolsColumn = new QVBoxLayout(panel2);
    toolsColumn->setContentsMargins(0, 0, 0, 0);
    // Each entry holds the object name, the caption and the tool to arm, with 0 for none. The
    // names do not follow the captions: BtnAddShape arms the bar code, and BtnAddBarCode opens the
    // menu of shapes.
    for (const auto &[name, hint, tool] : {std::tuple{"BtnAddText", "文字", int(itText)},
                                           std::tuple{"BtnAddGrid", "表格", int(itGrid)},
                                           std::tuple{"BtnAddShape", "条码", int(itBarCode)},
                                           std::tuple{"BtnAddBarCode", "形状", 0}, std::tuple{"BtnAddPic", "图片", 0}}) {
        QToolButton *b = toolButton(panel2, name, QString::fromUtf8(hint));
        toolsColumn->addWidget(b);
        if (tool != 0) {
            // Copied into a plain variable because a structured binding cannot be captured by a
            // lambda before C++20.
            const int armed = tool;
            connect(b, &QToolButton::clicked, this, [this, armed] { ArmTool(armed); });
        } else if (b->objectName() == QLatin1String("BtnAddBarCode")) {
            // The shapes have no item class yet: the menu offers them only.
            auto *shapes = new QMenu(b);
            shapes->setObjectName(QStringLiteral("mmShape"));
            shapes->addAction(QStringLiteral("直线"));
            shapes->addAction(QStringLiteral("矩形"));
            shapes->addAction(QStringLiteral("圆形"));
            // Without this policy the widget does not emit the signal connected below. A click
            // opens the menu at the cursor, a context request at the requested point.
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QToolButton::clicked, shapes, [shapes] { shapes->popup(QCursor::pos()); });
            connect(b, &QWidget::customContextMenuRequested, shapes,
                    [b, shapes](const QPoint &at) { shapes->popup(b->mapToGlobal(at)); });
        }
    }
    side->addWidget(panel2);
    QWidget *panel3 = panel(panel1, "Panel3");
    auto *align = new QGridLayout(panel3);
    align->setContentsMargins(0, 0, 0, 0);
    // The three tables here run in parallel: one row and column selects a button's name, its
    // command and its picture. Moving an entry in one table means moving it in the other two.
    const char *alignNames[4][2] = {{"BtnTop", "BtnLeft"}, {"BtnBotton", "BtnRight"},
                                    {"SpeedButton8", "SpeedButton9"}, {"SpeedButton6", "SpeedButton7"}};
    using Command = void (TFrmDesignMain::*)();
    const Command alignCommands[4][2] = {{&TFrmDesignMain::AlignTops, &TFrmDesignMain::AlignLefts},
                                         {&TFrmDesignMain::AlignBottoms, &TFrmDesignMain::AlignRights},
                                         {&TFrmDesignMain::SameHeight, &TFrmDesignMain::SameWidth},
                                         {&TFrmDesignMain::SpaceVertically, &TFrmDesignMain::SpaceHorizontally}};
    const AlignGlyph alignGlyphs[4][2] = {{AlignGlyph::Tops, AlignGlyph::Lefts},
                                          {AlignGlyph::Bottoms, AlignGlyph::Rights},
                                          {AlignGlyph::SameHeight, AlignGlyph::SameWidth},
                                          {AlignGlyph::SpaceVertically, AlignGlyph::SpaceHorizontally}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 2; ++c) {
            const QString hint = AlignHint(alignGlyphs[r][c]);
            QToolButton *b = toolButton(panel3, alignNames[r][c], hint);
            // The panel's columns are too narrow for the hint's text: the
            // button shows a picture of what it does, and its hint on hover.
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setIcon(AlignIcon(alignGlyphs[r][c]));
            b->setIconSize(QSize(16, 16));
            b->setToolTip(hint);
            b->setStatusTip(hint);
            align->addWidget(b, r, c);
            connect(b, &QToolButton::clicked, this, alignCommands[r][c]);
        }
    }
    side->addWidget(panel3);
    side->addStretch(1);
    middle->addWidget(panel1);

    QWidget *panMain = panel(this, "PanMain");
    auto *mainLayout = new QVBoxLayout(panMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(panMain);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    // The work area keeps the size that UpdatePageSize gives it, and the scroll area shows bars
    // when it does not fit.
    m_scroll->setWidgetResizable(false);
    // Made without a parent; setWidget further down hands it to the scroll area, which then owns
    // it.
    m_work = new QWidget;
    paint(m_work, QColor(128, 128, 128));
    QWidget *panRuler1 = panel(m_work, "PanRuler1");
    panRuler1->setGeometry(0, 0, 21, 22);
    // UpdatePageSize casts this pointer and m_pbxVertical back to Ruler and resizes their parents,
    // so both must stay Ruler objects placed directly in their own panels.
    m_pbxHorizontal = new Ruler(Qt::Horizontal, "PbxHorizontal", panRuler1);
    QWidget *panRuler = panel(m_work, "PanRuler");
    panRuler->setGeometry(0, 21, 20, 2);
    m_pbxVertical = new Ruler(Qt::Vertical, "PbxVertical", panRuler);
    m_panPrint = panel(m_work, "PanPrint");
    paint(m_panPrint, Qt::white);
    // UpdatePageSize counts on this corner when it lines up the rulers and sizes the work area, so
    // the numbers must change together.
    m_panPrint->move(21, 23);
    // Without tracking, moves arrive only while a button is held, and the cursor position in the
    // status bar would stand still.
    m_panPrint->setMouseTracking(true);
    // Sends the panel's mouse events through eventFilter to the page handlers.
    m_panPrint->installEventFilter(this);
    // The band lies over the page, not on it: the page's children are its items.
    m_band = new QRubberBand(QRubberBand::Rectangle, m_work);
    m_band->setObjectName(QStringLiteral("SelectionBand"));
    // Opened by pageMouseRelease when the right button is let go on the page.
    m_pmView = new QMenu(this);
    m_pmView->setObjectName(QStringLiteral("PmView"));
    m_pmView->addAction(QStringLiteral("打开方案"));
    m_pmView->addAction(QStringLiteral("保存方案"));
    m_pmView->addSeparator();
    QAction *pageSetup = m_pmView->addAction(QStringLiteral("页面设置..."));
    pageSetup->setObjectName(QStringLiteral("MnuPageSetup"));
    connect(pageSetup, &QAction::triggered, this, &TFrmDesignMain::PageSetup);
    m_scroll->setWidget(m_work);
    mainLayout->addWidget(m_scroll);
    middle->addWidget(panMain, 1);
    outer->addLayout(middle, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("RzStatusBar"));
    m_rzCursor = new QLabel(QStringLiteral("光标："), status);
    m_rzCursor->setObjectName(QStringLiteral("RzCursor"));
    // Fixed widths keep the labels beside it in place while the text changes with each mouse move.
    // This label shows the position, the second the armed tool and the third the item counts.
    m_rzCursor->setFixedWidth(170);
    m_rzzt = new QLabel(QStringLiteral("状态："), status);
    m_rzzt->setObjectName(QStringLiteral("rzzt"));
    m_rzzt->setFixedWidth(258);
    m_rzText = new QLabel(QStringLiteral("状态："), status);
    m_rzText->setObjectName(QStringLiteral("RzText"));
    m_rzText->setFixedWidth(225);
    status->addWidget(m_rzCursor);
    status->addWidget(m_rzzt);
    status->addWidget(m_rzText);
    outer->addWidget(status);
    resize(1000, 750);
}

// Has to run after each change of the page's size, because the panel, the rulers and the work area
// take their sizes only from here.
void TFrmDesignMain::UpdatePageSize()
{
    const PixelsPerMm ppm = ScreenPixelsPerMm(this);
    m_pixelsPerMmX = ppm.x;
    m_pixelsPerMmY = ppm.y;
    // True on the first call only, the one made by the constructor.
    if (!m_page) {
        m_page = std::make_unique<TPrintScene>(m_context.ModuleName);
        m_page->NewLayout();
    }
    // Limited before the conversion, since a value beyond the range of int would make it
    // undefined. A width of 210 mm at 3.78 pixels per millimetre gives 793.
    const int h = int(std::trunc(qBound(0.0, m_page->PageHeight * m_pixelsPerMmY, 1e6)));
    const int w = int(std::trunc(qBound(0.0, m_page->PageWidth * m_pixelsPerMmX, 1e6)));
    m_panPrint->resize(w, h);
    m_pbxHorizontal->parentWidget()->resize(21 + w, 22);
    // Starts at 21, the page's left edge, so the zero tick meets the edge. The vertical ruler sits
    // at 2 in a panel at 21, which gives 23, the page's top.
    m_pbxHorizontal->setGeometry(21, 0, w, 20);
    static_cast<Ruler *>(m_pbxHorizontal)->SetPixelsPerMm(m_pixelsPerMmX);
    m_pbxVertical->parentWidget()->resize(20, 2 + h);
    m_pbxVertical->setGeometry(0, 2, 18, h);
    static_cast<Ruler *>(m_pbxVertical)->SetPixelsPerMm(m_pixelsPerMmY);
    // The bottom spacer: 22 px of grey under the page.
    m_work->resize(21 + w + 20, 23 + h + 22);
}

// Replaces the items on the page and throws when the layout cannot be read; callers wrap it in
// guarded. It does not ask about unsaved changes, so ConfirmDiscard has to come first.
void TFrmDesignMain::LoadLayout(const QString &module, const QString &name)
{
    m_page->FreeItems();
    if (!m_context.Store)
        throw TPrintError(QStringLiteral("打印方案库没有打开"));
    try {
        m_context.Store->ReadLayout(*m_page, module, name, m_panPrint, Pixels(),
                                    [this](TCustomTool *item) {
                                        // Items read from the store are connected like drawn ones,
                                        // so they can be selected, moved and opened in the same
                                        // way.
                                        wireItem(item);
                                        item->show();
                                    });
    } catch (...) {
        // A refused layout leaves the empty page, not half of one.
        m_page->NewLayout();
        // Set back to the window's own module, because SaveLayoutAs saves under the page's module.
        m_page->Module = m_context.ModuleName;
        UpdatePageSize();
        // Passed on, so that the caller shows the reason and skips the steps meant for a
        // successful load.
        throw;
    }
    UpdatePageSize();
}

void TFrmDesignMain::SaveLayoutAs(const QString &name)
{
    if (!m_context.Store)
        throw TPrintError(QStringLiteral("打印方案库没有打开"));
    m_context.Store->SaveLayout(*m_page, m_page->Module, name, Pixels(), m_defaultLayout);
    // The name and the mark change only after the store has returned. If saving throws, the page
    // keeps its old name and still counts as modified.
    m_page->SetLayoutName(name);
    m_modified = false;
}

void TFrmDesignMain::PreviewLayout()
{
    TFrmPreview preview(m_context, this);
    // The preview gets a bare pointer to the page. This works because exec returns before the page
    // can be replaced or destroyed by this window.
    preview.ShowLayout(m_page.get());
    preview.setWindowState(Qt::WindowMaximized);
    // Called before exec, so the callback must return for the preview to appear.
    if (PreviewOpened)
        PreviewOpened(&preview);
    preview.exec();
}

void TFrmDesignMain::PrintLayout(bool allowLayoutChoice, bool showDialog)
{
    // This preview is never opened with exec here; it lays out the pages and carries out the
    // printing.
    TFrmPreview preview(m_context, this);
    preview.ShowLayout(m_page.get());
    if (showDialog)
        preview.PrintWithDialog(allowLayoutChoice);
    else
        preview.PrintPages(1, preview.PageCount(), QString(), 100, 0, 1);
}

void TFrmDesignMain::guarded(const std::function<void()> &command)
{
    // TPrintError is caught first, so its text is shown as a QString and does not pass through the
    // local 8-bit encoding. Exceptions of other types than these two are not caught.
    try {
        command();
    } catch (const TPrintError &e) {
        ShowPrintMessage(this, e.Text());
    } catch (const std::exception &e) {
        ShowPrintMessage(this, QString::fromLocal8Bit(e.what()));
    }
}

// Returns true when the caller may replace or close the page: nothing was changed, the changes
// were saved, or the user gave them up.
bool TFrmDesignMain::ConfirmDiscard()
{
    if (!m_modified)
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("方案已经修改，是否保存？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    switch (box.exec()) {
    case QMessageBox::Yes:
        // SaveLayout returns nothing, so its success is read from m_modified, which it clears only
        // after the store has accepted the layout.
        SaveLayout();
        // A cancelled or failed save keeps the page.
        return !m_modified;
    case QMessageBox::No: return true;
    // Covers Cancel and also the box being closed with Escape.
    default: return false;
    }
}

void TFrmDesignMain::NewLayout()
{
    if (!ConfirmDiscard())
        return;
    m_page->NewLayout();
    UpdatePageSize();
    showCounts(true);
    // The new page starts as unmodified, so leaving it at once asks nothing.
    m_modified = false;
}

void TFrmDesignMain::OpenLayout()
{
    if (!ConfirmDiscard())
        return;
    // The present layout is the starting choice; the chooser writes the new module and name into
    // these two variables.
    QString module = m_page->Module, name = m_page->LayoutName;
    bool chosen = false;
    if (OpenLayoutChooser)
        chosen = OpenLayoutChooser(module, name);
    else
        guarded([&] { chosen = ChooseLayoutToOpen(m_context, this, module, name); });
    if (chosen) {
        guarded([&] {
            LoadLayout(module, name);
            // Skipped when LoadLayout throws.
            m_modified = false;
        });
        showCounts(true);
    }
}

void TFrmDesignMain::SaveLayout()
{
    // The present name is the suggestion. Leaving the chooser without a name changes nothing, so
    // ConfirmDiscard still sees the page as modified.
    QString name = m_page->LayoutName;
    bool chosen = false;
    if (SaveNameChooser)
        chosen = SaveNameChooser(name);
    else
        guarded([&] { chosen = ChooseNameToSave(m_context, this, m_page->Module, name); });
    if (!chosen)
        return;
    guarded([&] { SaveLayoutAs(name); });
}

void TFrmDesignMain::closeEvent(QCloseEvent *event)
{
    if (!m_closing && isVisible() && !ConfirmDiscard()) {
        // Ignoring the event keeps the window open with its page. A window that is not visible
        // closes without a question.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape in the dialog arrives here.
void TFrmDesignMain::reject()
{
    if (isVisible() && !ConfirmDiscard())
        return;
    // Asked once: the close that follows does not ask again.
    m_closing = true;
    QDialog::reject();
    // Cleared again, because the window object can be shown a second time and must then ask as
    // before.
    m_closing = false;
}

void TFrmDesignMain::Preview()
{
    guarded([&] { PreviewLayout(); });
}

void TFrmDesignMain::Print()
{
    // The print dialog is shown, but without the choice of another layout.
    guarded([&] { PrintLayout(false, true); });
}

void TFrmDesignMain::ItemProperties()
{
    // Does nothing unless exactly one item is selected, since the dialog edits a single item.
    if (m_page->Selection.Count() != 1)
        return;
    TCustomTool *item = m_page->Selection.Get(0);
    // The item ignores its next mouse move, so it does not jump when the
    // dialog closes under the mouse.
    item->SetMoveArmed(false);
    TFrmToolProperty d(*m_page, m_pixelsPerMmX, m_pixelsPerMmY, m_context.Grids, this);
    if (PropertyDialogOpened)
        QTimer::singleShot(0, &d, [this, &d] { PropertyDialogOpened(&d); });
    d.exec();
    // The dialog works on the page itself, so anything applied there is already in the layout.
    if (d.AppliedOnce)
        m_modified = true;
}

void TFrmDesignMain::PageSetup()
{
    {
        // The inner block ends the dialog before the page panel is resized below.
        TFrmPageSetup d(*m_page, true, m_defaultLayout, this);
        if (PageSetupOpened)
            QTimer::singleShot(0, &d, [this, &d] { PageSetupOpened(&d); });
        d.exec();
        if (d.Confirmed) {
            // Only remembered here; the choice reaches the store with the next save.
            m_defaultLayout = d.DefaultChecked;
            m_modified = true;
        }
    }
    UpdatePageSize();
}

void TFrmDesignMain::ExportLayouts()
{
    guarded([&] {
        TFrmOutputWay d(m_context.Store, m_page->Module, this);
        d.exec();
    });
}

void TFrmDesignMain::ImportLayouts()
{
    const QString path = ChooseLayoutFile(this, false, QString());
    // An empty path means the file dialog was cancelled. The ending is compared in capitals, so
    // "a.mdb" and "A.MDB" both pass; a file with another ending is left without a message.
    if (path.isEmpty() || !path.right(4).toUpper().endsWith(QLatin1String(".MDB")))
        return;
    guarded([&] {
        if (!m_context.Store)
            throw TPrintError(QStringLiteral("打印方案库没有打开"));
        const QStringList names = m_context.Store->ImportableLayouts(path, m_context.ModuleName);
        if (names.isEmpty()) {
            ShowPrintMessage(this, QStringLiteral("没有方案可供导入!"));
            return;
        }
        TFrmInputWay d(names, this);
        d.exec();
        // Leaves only the lambda, and nothing has been imported yet.
        if (!d.Confirmed)
            return;
        // A large import shows how far it has come and can be cancelled;
        // the bar appears once the import has run for half a second.
        QProgressDialog progress(QStringLiteral("正在导入方案…"), QStringLiteral("取消"), 0, 0, this);
        progress.setObjectName(QStringLiteral("ImportProgress"));
        progress.setWindowTitle(QStringLiteral("导入方案"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        // Otherwise the dialog would reset and hide itself as soon as the value reached the
        // maximum; it is closed by hand after the import.
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        if (ImportProgressOpened)
            ImportProgressOpened(&progress);
        m_context.Store->ImportLayouts(path, m_context.ModuleName, d.CheckedNames(),
                                       [&progress](qint64 done, qint64 total) {
                                           // The bar counts in thousands when the rows exceed an int.
                                           const qint64 scale = total > 1'000'000'000 ? 1000 : 1;
                                           progress.setMaximum(int(total / scale));
                                           // For a modal progress dialog setValue also processes
                                           // waiting events. This is how a click on the cancel
                                           // button is noticed while the import runs.
                                           progress.setValue(int(done / scale));
                                           return !progress.wasCanceled();
                                       });
        progress.close();
        // An import that throws skips this message, and guarded shows the error instead.
        ShowPrintMessage(this, QStringLiteral("成功导入选中方案!"));
    });
}

} // namespace qvprint
