#pragma once

#include "PageRender.h"
#include "PrintContext.h"
#include "Printing.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace qvprint {

class TCvStringGrid;

// The preview window: one page of the shown layout at a time, filled with
// the registered grids, with page navigation, a data view of the grids and
// printing.
class TFrmPreview : public QDialog {
    Q_OBJECT
public:
    TFrmPreview(const TPrintContext &context, QWidget *owner);
    ~TFrmPreview() override;

    // Makes the layout the shown one and builds the preview. The caller
    // keeps the layout; it must outlive the window or be replaced first.
    void ShowLayout(TPrintScene *layout);
    TPrintScene *ShownLayout() const { return m_shown; }

    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }
    double Zoom() const { return m_zoom; }
    bool Printing() const { return m_printing; }

    // Prints pages from .. to (0, 0: all) of the shown layout.
    void PrintPages(int from, int to, const QString &printerName, int scalePercent, int pageFilter, int copies);
    // Runs the print dialog and prints what it asks for. With layout choice,
    // the chosen stored layout is loaded and shown first.
    void PrintWithDialog(bool allowLayoutChoice);

    // Loads a stored layout of the module into the window's own layout and
    // shows it.
    void LoadOtherLayout(const QString &name);

    // Chooses a stored layout to open (the open-layout dialog); gives false
    // on cancel. Without one, the open button does nothing.
    std::function<bool(QString &name)> OpenLayoutChooser;
    // Lets tests answer the print dialog; null runs the dialog modally.
    std::function<void(QDialog *dialog)> PrintDialogHook;

    QString StatusPageText() const;
    QString StatusZoomText() const;

public slots:
    void OpenLayout();
    void PrintFromToolbar();
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void ToggleTable(bool on);
    void RefreshTable();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class PaintBox;
    // Asks for the PDF file a job with no printer goes to; false on cancel.
    bool choosePdfFile(TPrintSettings &settings);
    void printSettings(const TPrintSettings &settings);
    void showPage(int page);
    void updateStatus();
    void layoutPagePanel();
    TRenderContext renderContext() const;

    TPrintContext m_context;
    TPrintScene *m_shown = nullptr;
    std::unique_ptr<TPrintScene> m_own;
    double m_hx = 96.0 / 25.4;
    double m_vy = 96.0 / 25.4;
    int m_pageCount = 1;
    int m_currentPage = 1;
    double m_zoom = 1.0;
    bool m_printing = false;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_pagePanel = nullptr;
    PaintBox *m_paintBox = nullptr;
    QLabel *m_statusPage = nullptr;
    QLabel *m_statusZoom = nullptr;
    QWidget *m_dataView = nullptr;
    QComboBox *m_tables = nullptr;
    TCvStringGrid *m_grid = nullptr;
    QToolButton *m_tableButton = nullptr;
};

} // namespace qvprint
