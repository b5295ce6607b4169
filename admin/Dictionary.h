#pragma once
#include <QDialog>

class QMenu;
class QPushButton;
class ListGrid;
class QTreeWidget;

// "数据字典维护": the items of each dictionary category and their order.
class TFdictionary : public QDialog
{
    Q_OBJECT
public:
    explicit TFdictionary(QWidget *parent = nullptr);

    enum Column { ColId, ColName, ColMemo, ColUp, ColDown };

    QTreeWidget *Lv_cat = nullptr;
    ListGrid *sg_list = nullptr;
    QPushButton *bt_add = nullptr;
    QPushButton *bt_delete = nullptr;
    QPushButton *bt_modify = nullptr;
    QPushButton *bt_exit = nullptr;
    QMenu *PopupMenu1 = nullptr;

    int currentCatId() const { return m_catId; }
    QString currentCatCode() const { return m_catCode; }
    // The id of the grid's current row, 0 when there is none.
    int currentItemId() const;
    // The grid row of an item, -1 when it is not listed.
    int rowOfItem(int id) const;

public slots:
    void chooseCategory(int listIndex);
    // A click on a cell: "上移" and "下移" move the row's item.
    void cellClicked(int row, int column);
    void addItem();
    void modifyItem();
    void deleteItem();
    void reloadItems();

private:
    int m_catId = 0;
    QString m_catCode;
};
