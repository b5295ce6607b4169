#pragma once
#include "ui/ResultBar.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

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
    QTableWidget *sg_list = nullptr;
    QMenu *pm_list = nullptr;

    int cur_zone_id = 0;  // the building last selected; 0 for none
    int selectedRow() const { return m_row; }
    QString statusText() const;

public slots:
    void reload();
    void selectRow(int row);
    void addBuilding();
    void deleteBuilding();
    void modifyBuilding();
    void showResidents();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void setStatus(const QString &text);
    ResultBar *m_result = nullptr;
    int m_row = -1; // the selected data row, -1 for none
};
