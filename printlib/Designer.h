#pragma once

#include "PixelsPerMm.h"
#include "PrintContext.h"
#include "ttext.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QProgressDialog;
class QMenu;
class QMouseEvent;
class QKeyEvent;
class QRubberBand;
class QScrollArea;
class QToolButton;

namespace qvprint {

// The eight commands of the alignment panel, each with the picture its
// button shows and the hint it carries.
enum class AlignGlyph { Tops, Bottoms, Lefts, Rights, SameHeight, SameWidth, SpaceVertically, SpaceHorizontally };
QString AlignHint(AlignGlyph glyph);
QIcon AlignIcon(AlignGlyph glyph);

// The layout designer: one page of a print layout for the host module,
// which it loads, creates, opens and saves, and previews and prints filled
// with the registered grids. The same window, never shown, serves the
// preview and print exports.
//
// Captions: the window carries the module name; toolbar hints "新建",
// "打开", "保存", "打印", "预览", "属性", "向前", "向后"; menus "文件",
// "编辑", "工具". The item tools, selection, moving, alignment, the property
// dialog, page setup and the open, save, export and import dialogs are
// added to this window's slots and hooks.
class TFrmDesignMain : public QDialog {
    Q_OBJECT
public:
    TFrmDesignMain(const TPrintContext &context, QWidget *owner);
    ~TFrmDesignMain() override;

    TPrintScene &Page() { return *m_page; }
    const TPrintContext &Context() const { return m_context; }
    PixelsPerMm Pixels() const { return {m_pixelsPerMmX, m_pixelsPerMmY}; }
    double PixelsPerMmX() const { return m_pixelsPerMmX; }
    double PixelsPerMmY() const { return m_pixelsPerMmY; }
    bool DefaultLayout() const { return m_defaultLayout; }
    void SetDefaultLayout(bool v) { m_defaultLayout = v; }
    QWidget *PagePanel() const { return m_panPrint; }

    // Sizes the page panel and rulers to the page (creating the page first).
    void UpdatePageSize();
    // Replaces the page's contents with the stored layout.
    void LoadLayout(const QString &module, const QString &name);
    // Stores the page under its module and the name, recording it as the
    // module's default while DefaultLayout is set; the page takes the name.
    void SaveLayoutAs(const QString &name);
    // Opens a preview of the page, modally.
    void PreviewLayout();
    // Prints the page: with the dialog (optionally choosing another stored
    // layout) or at once on the current printer, every page, 100 %, once.
    void PrintLayout(bool allowLayoutChoice, bool showDialog);

    // The open and save dialogs: each gives false on cancel. Without an
    // open chooser, Open does nothing; without a save chooser, Save stores
    // the page under its current name.
    std::function<bool(QString &module, QString &name)> OpenLayoutChooser;
    std::function<bool(QString &name)> SaveNameChooser;
    // Lets a caller (the preview export, tests) reach the preview while it
    // is open.
    std::function<void(QDialog *preview)> PreviewOpened;

    // ---- Editing -----------------------------------------------------------
    // The armed item tool: 0 none, else the item type it creates.
    int ArmedTool() const { return m_armedTool; }
    void ArmTool(int tool);
    // Appends the item to the selection (once) and re-marks the selection.
    void SelectItem(TCustomTool *item);
    // Takes the item out of the selection; without an item, empties it.
    void DeselectItem(TCustomTool *item = nullptr);
    void AddItem(TCustomTool *item);
    // Frees the item; without an item, frees every item of the page.
    void DeleteItem(TCustomTool *item = nullptr);
    // Creates the armed tool's item with its top-left corner at (left, top);
    // a width or height of 0 or less keeps the default size and opens the
    // property dialog.
    TCustomTool *CreateItemAt(int left, int top, int width, int height);
    // The page differs from what was last loaded, saved or newly begun.
    bool Modified() const { return m_modified; }
    void SetModified(bool v) { m_modified = v; }
    // Asks before unsaved changes are lost; false when the user keeps them.
    bool ConfirmDiscard();
    // Lets tests reach the property dialog while it is open.
    std::function<void(QDialog *dialog)> PropertyDialogOpened;
    std::function<void(QDialog *dialog)> PageSetupOpened;
    // Lets tests watch the progress of an import.
    std::function<void(QProgressDialog *progress)> ImportProgressOpened;

public slots:
    void NewLayout();
    void OpenLayout();
    void SaveLayout();
    void Preview();
    void Print();
    void ItemProperties();
    void BringForward();
    void SendBackward();
    void AlignTops();
    void AlignBottoms();
    void AlignLefts();
    void AlignRights();
    void SameWidth();
    void SameHeight();
    void SpaceVertically();
    void SpaceHorizontally();
    void DeleteSelection();
    void PageSetup();
    void ExportLayouts();
    void ImportLayouts();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildWindow();
    void wireItem(TCustomTool *item);
    void remarkSelection();
    void showCounts(bool withStatePrefix);
    void pageMousePress(QMouseEvent *event);
    void pageMouseMove(QMouseEvent *event);
    void pageMouseRelease(QMouseEvent *event);
    void itemMouseDown(TCustomTool *item, QMouseEvent *event);
    void itemMouseMove(TCustomTool *item, QMouseEvent *event);
    void itemMouseUp(TCustomTool *item, QMouseEvent *event);
    void followDrag(TCustomTool *item);
    bool keyPreview(QKeyEvent *event);
    void alignEdges(bool vertical, bool farEdge);
    void sameSize(bool width);
    void space(bool vertical);
    void restack(bool front);
    // Items holds the items in drawing order, which follows Order.
    void sortItemsByOrder();
    QList<TCustomTool *> selectedItems() const;
    QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint);
    // Runs a command, showing a failure in the library's box.
    void guarded(const std::function<void()> &command);

    TPrintContext m_context;
    std::unique_ptr<TPrintScene> m_page;
    double m_pixelsPerMmX = 96.0 / 25.4;
    double m_pixelsPerMmY = 96.0 / 25.4;
    bool m_defaultLayout = false;
    bool m_modified = false;
    bool m_closing = false;

    int m_armedTool = 0;
    bool m_bandActive = false;
    QPoint m_bandStart;
    QPoint m_bandEnd;
    bool m_groupDrag = false;
    QPoint m_dragAnchor;
    QPointer<TCustomTool> m_dragItem;
    QRect m_pressGeometry;
    QRubberBand *m_band = nullptr;
    QMenu *m_pmView = nullptr;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_work = nullptr;
    QWidget *m_panPrint = nullptr;
    QWidget *m_pbxHorizontal = nullptr;
    QWidget *m_pbxVertical = nullptr;
    QLabel *m_rzCursor = nullptr;
    QLabel *m_rzzt = nullptr;
    QLabel *m_rzText = nullptr;
};

} // namespace qvprint
