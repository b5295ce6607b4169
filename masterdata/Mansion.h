#pragma once
#include "ui/FieldList.h"
#include "ui/ResultBar.h"
#include <QDialog>

class ListGrid;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// "楼宇管理": the home's buildings, kept in "dict_zone". A dialog of the main
// menu, built once and shown modally each time.
class TFmansion : public QDialog
{
    Q_OBJECT
public:
    explicit TFmansion(QWidget *parent = nullptr);

    QLineEdit *e_name = nullptr;
    QLineEdit *e_floor = nullptr;
    QLineEdit *e_room = nullptr;
    QPlainTextEdit *m_desc = nullptr;
    QPushButton *sb_add = nullptr;
    QPushButton *sb_del = nullptr;
    QPushButton *sb_modify = nullptr;
    QPushButton *sb_exit = nullptr;
    ListGrid *sg_list = nullptr; // 序号, 名称, 楼层数, 房间数, 简介, ID
    QMenu *pm_list = nullptr;

    int cur_zone_id = 0;  // the building last selected; 0 for none
    int selectedRow() const { return m_row; }
    QString statusText() const;
    const FieldList &fields() const { return m_fields; }

public slots:
    void reload();
    // The row the operator selected (mouse, keys or right click): its texts go into the inputs.
    void selectRow(int row);
    void addBuilding();
    void deleteBuilding();
    void modifyBuilding();
    void showResidents();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void setStatus(const QString &text);
    void refuseName();
    ResultBar *m_result = nullptr;
    FieldList m_fields;
    int m_row = -1; // the selected row, -1 for none
    bool m_selecting = false;
};
