#pragma once

#include "PixelsPerMm.h"
#include "PrintContext.h"
#include "ttext.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;

namespace qvprint {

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

public slots:
    void NewLayout();
    void OpenLayout();
    void SaveLayout();
    void Preview();
    void Print();

private:
    void buildWindow();
    QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint);
    // Runs a command, showing a failure in the library's box.
    void guarded(const std::function<void()> &command);

    TPrintContext m_context;
    std::unique_ptr<TPrintScene> m_page;
    double m_pixelsPerMmX = 96.0 / 25.4;
    double m_pixelsPerMmY = 96.0 / 25.4;
    bool m_defaultLayout = false;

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
