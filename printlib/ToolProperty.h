/*
 * Declares a tabbed dialog that edits print items through ordinary Qt widgets kept as pointers.
 * One private build method per tab page creates the controls, a read step fills them from an item,
 * and the apply slots carry the values back. The column page works through a string grid and two
 * separate editors, with the cell in edit remembered in a row and column pair.
 */
#pragma once

#include "PrintFont.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace qvprint {

class TCvStringGrid;
class TGridList;
class TPrintScene;

// The properties of the selected item: "项目属性-[...]". It reads the first
// selected item of the layout; "应用(&A)" and "确定(&O)" write the edited
// values into every selected item.
class TFrmToolProperty : public QDialog {
    Q_OBJECT
public:
    // The layout is kept by reference and the grid list by pointer, so both must outlive the
    // dialog.
    TFrmToolProperty(TPrintScene &layout, double hx, double vy, const TGridList *grids, QWidget *owner);

    bool Applied = false;
    // Some apply succeeded while the dialog was open.
    bool AppliedOnce = false;

    // The sum type's entry text, e.g. 17 "大写数(总计)".
    static QString SumTypeName(int sumType);
    static QString ColumnAlignLabel(int align);

    QTabWidget *Pages() const { return m_tabs; }
    TCvStringGrid *ColumnEditor() const { return m_columns; }

public slots:
    // A direct caller can test the result; a signal connected to this slot discards it.
    bool Apply();
    void Confirm();
    void ColumnCountChanged(int count);

protected:
    // Qt calls this for objects on which the dialog was installed as event filter. Returning true
    // stops the event before the watched object sees it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGeneral();
    void buildLook();
    void buildPlace();
    void buildData();
    void buildGrid();
    void buildColumns();
    void buildBarcode();
    void readItem();
    void showSourcePanels();
    // The widgets are passed in, so the same filling code can serve more than one grid and column
    // pair.
    void fillColumnsOf(QComboBox *grid, QComboBox *columns, QListWidget *fields);
    void columnEditorClick(int row, int col, Qt::MouseButton button);
    void openEditor(int row, int col);
    void closeEditors();
    QComboBox *list(QWidget *parent, const char *name, const QStringList &entries);

    TPrintScene &m_layout;
    double m_hx;
    double m_vy;
    // Pointer to const: the dialog can read the grids through it but not change them.
    const TGridList *m_grids;
    int m_type = 0;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_general = nullptr, *m_look = nullptr, *m_place = nullptr, *m_data = nullptr, *m_grid = nullptr,
            *m_columnsPage = nullptr, *m_barcode = nullptr;
    // 常规
    QCheckBox *m_visible = nullptr;
    // 外观
    TItemFont m_font;
    QLineEdit *m_fontSample = nullptr;
    QComboBox *m_align = nullptr, *m_borderStyle = nullptr, *m_borderColor = nullptr, *m_backColor = nullptr;
    QLineEdit *m_borderWidthText = nullptr;
    QSpinBox *m_borderWidth = nullptr;
    QCheckBox *m_showBorder = nullptr, *m_transparent = nullptr, *m_wordWrap = nullptr;
    // 位置
    QLineEdit *m_left = nullptr, *m_top = nullptr, *m_width = nullptr, *m_height = nullptr;
    QComboBox *m_angle = nullptr;
    // 数据
    QComboBox *m_source = nullptr, *m_dataGrid = nullptr, *m_dataField = nullptr, *m_displayMode = nullptr,
              *m_sumType = nullptr, *m_dateFormat = nullptr;
    QLineEdit *m_constText = nullptr, *m_pageRows = nullptr;
    QPlainTextEdit *m_condition = nullptr;
    QListWidget *m_conditionFields = nullptr;
    QWidget *m_textPanel = nullptr, *m_gridPanel = nullptr, *m_fieldPanel = nullptr, *m_sumPanel = nullptr,
            *m_conditionPanel = nullptr, *m_formatPanel = nullptr;
    // 表格
    QComboBox *m_gridName = nullptr;
    QSpinBox *m_rowCount = nullptr, *m_colCount = nullptr, *m_sumCol = nullptr;
    QCheckBox *m_showHead = nullptr, *m_fullnull = nullptr, *m_showSum = nullptr, *m_showTotal = nullptr;
    // Held by value, because the sample line edit cannot carry a whole font. Changing this copy
    // leaves the items alone until it is written back.
    TItemFont m_headFont;
    QLineEdit *m_headFontSample = nullptr, *m_sumText = nullptr, *m_totalText = nullptr;
    // 列属性
    TCvStringGrid *m_columns = nullptr;
    QComboBox *m_fieldEditor = nullptr;
    QLineEdit *m_cellEditor = nullptr;
    // Both start at -1, which is no valid cell index, so no cell counts as being edited at first.
    int m_editRow = -1, m_editCol = -1;
    // 条码
    QComboBox *m_barType = nullptr;
    QCheckBox *m_barCheck = nullptr, *m_showText = nullptr;
};

} // namespace qvprint
