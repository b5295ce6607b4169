#pragma once
#include <QDialog>

class ListGrid;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "基本参数管理": the system parameters, name and value pairs that the program
// reads by name, and rows the users add for their own notes.
class TFbaseparameter : public QDialog
{
    Q_OBJECT
public:
    explicit TFbaseparameter(QWidget *parent = nullptr);

    // The upload password row, whose value is never shown in the clear.
    static bool isSecret(int catId, const QString &name);

    QLineEdit *edit1 = nullptr;      // "名称"
    QLineEdit *edit2 = nullptr;      // "值"
    QPlainTextEdit *Memo1 = nullptr; // "说明"
    QPushButton *bt_add = nullptr;
    QPushButton *bt_delete = nullptr;
    QPushButton *bt_modify = nullptr;
    QPushButton *bt_exit = nullptr;
    // id and cat_id (hidden), "名称", "值", "说明"
    ListGrid *q_parameters = nullptr;

    int currentId() const { return m_id; }
    // The grid row of a parameter, -1 when it is not listed.
    int rowOfId(int id) const;

public slots:
    void rowClicked(int row);
    void addParameter();
    void deleteParameter();
    void modifyParameter();
    void reload();

private:
    void chooseCurrentRow();
    int m_id = 0;
    int m_catId = 0;
    QString m_name;
    QString m_remark;
};
