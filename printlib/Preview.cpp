/*
 * Shows a layout page by page, lists the data of its grids and prints it. ShowLayout sets up what
 * painting needs: resolution, page count, prepared items, first page and zoom. From then on
 * PaintBox draws the current page from those members, and the page commands only change the page
 * number and ask for a repaint. Layouts read from the store go into m_own, while m_shown points at
 * whichever layout is on view. Events are still handled during a print job, so the commands check
 * m_printing and do nothing while it is set.
 */
#include "Preview.h"

#include "CvGrids.h"
#include "CvPrinter.h"
#include "LayoutDialogs.h"
#include "LayoutStore.h"
#include "NumberText.h"
#include "PixelsPerMm.h"
#include "PrintDialog.h"
#include "PrintError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qvprint {

namespace {
const QColor kSurround(0x3C, 0x3C, 0x3C);

// Clears a flag and shows a widget again however a print run ends.
class PrintingGuard {
public:
    // Hiding the box stops its paint events, which would set the page counters of the very layout
    // being printed. Guards must not be nested, since the inner one would clear the flag early;
    // callers test m_printing first.
    PrintingGuard(bool &flag, QWidget *box) : m_flag(flag), m_box(box)
    {
        m_flag = true;
        m_box->hide();
    }
    ~PrintingGuard()
    {
        m_flag = false;
        m_box->show();
    }

private:
    bool &m_flag;
    QWidget *m_box;
};
} // namespace

// The page area: draws the current page of the shown layout on every paint.
class TFrmPreview::PaintBox : public QWidget {
public:
    explicit PaintBox(TFrmPreview *preview, QWidget *parent) : QWidget(parent), m_preview(preview)
    {
        setObjectName(QStringLiteral("PaintBox"));
        // The white background is the paper itself; with no layout shown it is all that appears.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        TPrintScene *layout = m_preview->m_shown;
        if (!layout)
            return;
        QPainter painter(this);
        // The counters live in the layout's items and describe one page at a time, so they are set
        // anew before every drawing. PrepareItems has already run in ShowLayout.
        SetPageCounters(*layout, m_preview->m_currentPage);
        RenderPage(*layout, painter, m_preview->m_hx, m_preview->m_vy, m_preview->m_zoom, m_preview->m_currentPage,
                   rect(), m_preview->renderContext());
    }

private:
    TFrmPreview *m_preview;
};

// Builds the widgets only; the page stays blank until ShowLayout is called.
TFrmPreview::TFrmPreview(const TPrintContext &context, QWidget *owner) : QDialog(owner), m_context(context)
{
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("打印预览-[]"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar"));
    // A button without a caption shows its hint as text, as BtnOpen does.
    auto button = [&](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QToolButton(toolbar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption.isEmpty() ? hint : caption);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        toolbar->addWidget(b);
        return b;
    };
    connect(button("BtnOpen", QString(), QStringLiteral("打开方案")), &QToolButton::clicked, this, &TFrmPreview::OpenLayout);
    connect(button("BtnPrint", QStringLiteral("打印"), QString()), &QToolButton::clicked, this,
            &TFrmPreview::PrintFromToolbar);
    toolbar->addSeparator();
    connect(button("BtnFirst", QStringLiteral("首页"), QStringLiteral("第一页")), &QToolButton::clicked, this,
            &TFrmPreview::FirstPage);
    connect(button("BtnPrior", QStringLiteral("上页"), QStringLiteral("上一页")), &QToolButton::clicked, this,
            &TFrmPreview::PriorPage);
    connect(button("BtnNext", QStringLiteral("下页"), QStringLiteral("下一页")), &QToolButton::clicked, this,
            &TFrmPreview::NextPage);
    connect(button("BtnLast", QStringLiteral("末页"), QStringLiteral("最后一页")), &QToolButton::clicked, this,
            &TFrmPreview::LastPage);
    toolbar->addSeparator();
    button("BtnOutput", QString(), QStringLiteral("输出")); // no command
    m_tableButton = button("BtnTable", QString(), QStringLiteral("表格"));
    m_tableButton->setCheckable(true);
    connect(m_tableButton, &QToolButton::toggled, this, &TFrmPreview::ToggleTable);
    toolbar->addSeparator();
    connect(button("BtnClose", QStringLiteral("关闭"), QString()), &QToolButton::clicked, this, &TFrmPreview::close);
    outer->addWidget(toolbar);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The panel keeps the fixed size layoutPagePanel gives it, and the scroll area scrolls over it
    // instead of stretching it.
    m_scroll->setWidgetResizable(false);
    // Created without a parent because setWidget hands it to the scroll area.
    m_pagePanel = new QWidget;
    m_pagePanel->setObjectName(QStringLiteral("PagePanel"));
    m_pagePanel->setAutoFillBackground(true);
    QPalette pal = m_pagePanel->palette();
    pal.setColor(QPalette::Window, kSurround);
    m_pagePanel->setPalette(pal);
    m_paintBox = new PaintBox(this, m_pagePanel);
    m_scroll->setWidget(m_pagePanel);
    middle->addWidget(m_scroll, 1);

    m_dataView = new QWidget(this);
    m_dataView->setObjectName(QStringLiteral("DataView"));
    auto *dataLayout = new QVBoxLayout(m_dataView);
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(QStringLiteral("数 据 表："), m_dataView));
    m_tables = new QComboBox(m_dataView);
    m_tables->setObjectName(QStringLiteral("cbTables"));
    tableRow->addWidget(m_tables, 1);
    dataLayout->addLayout(tableRow);
    m_grid = new TCvStringGrid(m_dataView);
    m_grid->setObjectName(QStringLiteral("sgData"));
    m_grid->SetFixedCols(0);
    m_grid->SetLineColor(Qt::gray);
    m_grid->SetBottomLineColor(Qt::green);
    m_grid->SetReverseLineColor(Qt::red);
    m_grid->SetHighLightBackColor(palette().color(QPalette::Highlight));
    m_grid->SetHighLightTextColor(palette().color(QPalette::HighlightedText));
    dataLayout->addWidget(m_grid, 1);
    m_dataView->hide();
    connect(m_tables, &QComboBox::currentIndexChanged, this, &TFrmPreview::RefreshTable);
    middle->addWidget(m_dataView, 1);
    outer->addLayout(middle, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    m_statusPage = new QLabel(status);
    m_statusPage->setObjectName(QStringLiteral("StatusPage"));
    m_statusZoom = new QLabel(status);
    m_statusZoom->setObjectName(QStringLiteral("StatusZoom"));
    status->addWidget(m_statusPage, 1);
    status->addWidget(m_statusZoom, 1);
    outer->addWidget(status);
    resize(900, 700);
}

TFrmPreview::~TFrmPreview()
{
    // The own layout's items go before the window's children do.
    m_shown = nullptr;
    // Only a layout read by this window is deleted here; one passed to ShowLayout stays with its
    // caller.
    m_own.reset();
}

// Built anew for each paint and each job, so the font cache made while drawing lasts just as long.
// Now stays invalid, which makes date items use the current moment.
TRenderContext TFrmPreview::renderContext() const
{
    TRenderContext c;
    c.Grids = m_context.Grids;
    c.hx = m_hx;
    c.vy = m_vy;
    c.PageCount = m_pageCount;
    c.NoteLine = m_context.NoteLine;
    return c;
}

// Null is allowed and gives an empty title, one page and a blank sheet.
void TFrmPreview::ShowLayout(TPrintScene *layout)
{
    // Stands in for a missing grid list. It is static because a reference to it is taken below.
    static const TGridList noGrids;
    m_shown = layout;
    // Read again for each layout shown, as the window may have moved to a screen with another
    // resolution.
    const PixelsPerMm ppm = ScreenPixelsPerMm(this);
    m_hx = ppm.x;
    m_vy = ppm.y;
    setWindowTitle(QStringLiteral("打印预览-[%1]").arg(layout ? layout->LayoutName : QString()));
    const TGridList &grids = m_context.Grids ? *m_context.Grids : noGrids;
    m_pageCount = layout ? LayoutPageCount(*layout, grids) : 1;
    // Has to happen before the first paint, since RenderPage relies on prepared items.
    if (layout)
        PrepareItems(*layout, grids);
    m_currentPage = 1;
    m_zoom = 1.0;
    layoutPagePanel();
    updateStatus();

    // Clearing and refilling the list would otherwise run RefreshTable for passing selections; it
    // is called once below, when the list is complete.
    const QSignalBlocker block(m_tables);
    m_tables->clear();
    m_tables->addItems(grids.Names());
    m_tables->setCurrentIndex(m_tables->count() > 0 ? 0 : -1);
    RefreshTable();
    m_paintBox->update();
}

// Sizes the sheet in pixels and centres it vertically in the panel. A4 at 96 dpi and zoom 1 gives
// 793 by 1122 pixels; with a strip of 18 above and below, the panel is 1158 high.
void TFrmPreview::layoutPagePanel()
{
    if (!m_shown)
        return;
    // A zoom of 0 counts as 1 here as it does in RenderPage, so the box and its drawing keep the
    // same scale.
    const double zoom = m_zoom == 0 ? 1.0 : m_zoom;
    // Bounded while still a double, because converting a value beyond the range of int is
    // undefined.
    const int w = int(std::trunc(qBound(0.0, m_shown->PageWidth * m_hx * zoom, 1e6)));
    const int h = int(std::trunc(qBound(0.0, m_shown->PageHeight * m_vy * zoom, 1e6)));
    // The strip is 5 mm of surround and does not grow with the zoom.
    const int strip = int(std::trunc(5 * m_vy));
    m_pagePanel->setFixedSize(w, h + 2 * strip);
    m_paintBox->setGeometry(0, strip, w, h);
}

QString TFrmPreview::StatusPageText() const
{
    return QStringLiteral("共%1页，当前第%2页").arg(m_pageCount).arg(m_currentPage);
}

QString TFrmPreview::StatusZoomText() const
{
    return QStringLiteral("当前显示比例:") + FormatFixed((m_zoom == 0 ? 1.0 : m_zoom) * 100, 2) + QLatin1Char('%');
}

void TFrmPreview::updateStatus()
{
    m_statusPage->setText(StatusPageText());
    m_statusZoom->setText(StatusZoomText());
}

void TFrmPreview::showPage(int page)
{
    if (m_printing)
        return;
    // Clamping lets the page commands pass a number one too low or too high: PriorPage on page 1
    // asks for 0 and stays on 1. The page count is at least 1, so the range is never empty.
    m_currentPage = qBound(1, page, m_pageCount);
    updateStatus();
    m_paintBox->update();
}

void TFrmPreview::FirstPage() { showPage(1); }
void TFrmPreview::PriorPage() { showPage(m_currentPage - 1); }
void TFrmPreview::NextPage() { showPage(m_currentPage + 1); }
void TFrmPreview::LastPage() { showPage(m_pageCount); }

void TFrmPreview::ToggleTable(bool on)
{
    if (m_printing)
        return;
    m_dataView->setVisible(on);
    RefreshTable();
}

// Copies the selected grid into the data view. Without grids, a selection or a match, the view is
// emptied, so no cells of an earlier table remain.
void TFrmPreview::RefreshTable()
{
    const TTextGrid *data = m_context.Grids ? m_context.Grids->FindGrid(m_tables->currentText()) : nullptr;
    if (!data || m_tables->currentIndex() < 0) {
        m_grid->SetRowCount(0);
        m_grid->SetColCount(0);
        return;
    }
    // The data view shows what fits a window; a grid of millions of cells
    // is shown up to its first 10000 rows.
    const int rows = qMin(data->RowCount(), 10000);
    m_grid->SetColCount(data->ColCount());
    m_grid->SetRowCount(rows);
    // The first row stays in place as the head while scrolling; an empty table has no row to fix.
    m_grid->SetFixedRows(rows > 0 ? 1 : 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < data->ColCount(); ++c)
            m_grid->SetCells(c, r, data->Cells(c, r));
    }
}

// Reads a layout from the store and shows it. Throws when there is no store, and lets errors of
// the reading pass, so callers must catch.
void TFrmPreview::LoadOtherLayout(const QString &name)
{
    if (!m_context.Store)
        throw TPrintError(QStringLiteral("打印方案库没有打开"));
    // Made on first use and reused by later loads, which is why its items are freed below.
    if (!m_own)
        m_own = std::make_unique<TPrintScene>(m_context.ModuleName);
    // The own layout is about to be emptied. With m_shown null, PaintBox draws nothing until
    // ShowLayout runs, and a failed read leaves a blank sheet instead of a partly read layout. A
    // caller's layout stays on view if reading fails.
    if (m_shown == m_own.get())
        m_shown = nullptr;
    m_own->FreeItems();
    m_own->Module = m_context.ModuleName;
    // The items are hidden as they are read because PaintBox draws them; visible ones would lie
    // over the preview.
    m_context.Store->ReadLayout(*m_own, m_context.ModuleName, name, this, ScreenPixelsPerMm(this),
                                [](TCustomTool *item) { item->hide(); });
    ShowLayout(m_own.get());
}

void TFrmPreview::OpenLayout()
{
    if (m_printing)
        return;
    // Goes to the chooser as the current name and is loaded as the chooser leaves it; a false
    // result means nothing is loaded.
    QString name = m_shown ? m_shown->LayoutName : QString();
    try {
        QString module = m_context.ModuleName;
        // Without a chooser of the caller's, the library's open dialog.
        if (!(OpenLayoutChooser ? OpenLayoutChooser(name) : ChooseLayoutToOpen(m_context, this, module, name)))
            return;
        LoadOtherLayout(name);
    } catch (const std::exception &e) {
        ShowPrintMessage(this, QString::fromStdString(e.what()));
    }
}

// Errors end here as messages, since an exception must not leave a slot and travel through Qt's
// event loop. TPrintError comes first for its own text.
void TFrmPreview::PrintFromToolbar()
{
    if (m_printing)
        return;
    try {
        PrintWithDialog(false);
    } catch (const TPrintError &e) {
        ShowPrintMessage(this, e.Text());
    } catch (const std::exception &e) {
        ShowPrintMessage(this, QString::fromLocal8Bit(e.what()));
    }
}

// Proposes the layout's name as the file name. False means the user cancelled, and the caller must
// then not print.
bool TFrmPreview::choosePdfFile(TPrintSettings &settings)
{
    const QString stem = m_shown && !m_shown->LayoutName.isEmpty() ? m_shown->LayoutName : QStringLiteral("打印");
    settings.PdfFile = ChoosePdfFile(this, stem + QStringLiteral(".pdf"));
    return !settings.PdfFile.isEmpty();
}

// Prints the shown layout with the given values, without the print dialog. Does nothing when no
// layout is shown or a job is running.
void TFrmPreview::PrintPages(int from, int to, const QString &printerName, int scalePercent, int pageFilter,
                             int copies)
{
    if (!m_shown || m_printing)
        return;
    TPrintSettings settings;
    settings.FromPage = from;
    settings.ToPage = to;
    settings.PrinterName = printerName;
    settings.ScalePercent = scalePercent;
    settings.PageFilter = pageFilter;
    settings.Copies = copies;
    // Only the default printer and the PDF entry are caught here; any other printer name goes on
    // to the job unchanged.
    if ((printerName.isEmpty() || printerName == TCvPrinter::SaveAsPdfName()) && TCvPrinter::NoPrinterInstalled()) {
        // Printing at once with no printer: offer the PDF file instead of
        // failing on a printer that is not there.
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"),
                        TCvPrinter::NoPrinterText() + QStringLiteral("\n是否保存为PDF文件？"),
                        QMessageBox::Yes | QMessageBox::No, this);
        // The file is asked for only after Yes, and giving up at either step prints nothing.
        if (box.exec() != QMessageBox::Yes || !choosePdfFile(settings))
            return;
        // An empty name would still mean the default printer, so the PDF entry is named
        // explicitly.
        settings.PrinterName = TCvPrinter::SaveAsPdfName();
    }
    printSettings(settings);
}

void TFrmPreview::printSettings(const TPrintSettings &settings)
{
    // While the job prints, only paint and timer events are handled: no
    // click can close the window or replace the layout being drawn.
    PrintingGuard guard(m_printing, m_paintBox);
    PrintLayoutPages(*m_shown, renderContext(), settings,
                     [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

// Takes the print settings from the dialog. With allowLayoutChoice the chosen layout is loaded
// from the store first, replacing the one on view.
void TFrmPreview::PrintWithDialog(bool allowLayoutChoice)
{
    if (m_printing)
        return;
    TFrmPrint dialog(this);
    dialog.AllowLayoutChoice = allowLayoutChoice;
    dialog.Store = m_context.Store;
    dialog.LayoutName = m_shown ? m_shown->LayoutName : QString();
    dialog.ModuleName = m_context.ModuleName;
    dialog.PageCount = m_pageCount;
    dialog.CurrentPage = m_currentPage;
    // Runs once all the fields above are set and before the dialog opens.
    dialog.Prepare();
    dialog.exec();
    if (!dialog.Confirmed)
        return;
    if (allowLayoutChoice) {
        // Goes through ShowLayout, so the preview returns to page 1 with a new page count before
        // anything is printed.
        LoadOtherLayout(dialog.ChosenLayout);
        m_paintBox->update();
    }
    TPrintSettings settings;
    settings.FromPage = dialog.FromPage;
    settings.ToPage = dialog.ToPage;
    settings.PrinterName = dialog.PrinterName;
    settings.ScalePercent = dialog.ScalePercent;
    settings.PageFilter = dialog.PageFilter;
    settings.Copies = dialog.Copies;
    // With a printer installed this asks for nothing and PdfFile stays empty.
    if (settings.PrinterName == TCvPrinter::SaveAsPdfName() && TCvPrinter::NoPrinterInstalled()
        && !choosePdfFile(settings))
        return;
    printSettings(settings);
}

void TFrmPreview::closeEvent(QCloseEvent *event)
{
    // User input is held back during a job, but a close can also come from the program or the
    // system, and the running job still uses this window and its layout.
    if (m_printing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrmPreview::keyPressEvent(QKeyEvent *event)
{
    // Swallows every key during a job; Escape would otherwise reject the dialog.
    if (m_printing)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace qvprint
