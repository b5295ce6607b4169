#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "项目编辑": one item of a dictionary category, added or changed.
class TFcatname : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    // Add: an item of the category (id and code). Edit: the item of itemId.
    TFcatname(Mode mode, int catId, const QString &catCode, int itemId = 0, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;     // "名称："
    QPlainTextEdit *Ememo = nullptr; // "备注："
    QPushButton *bt_ok = nullptr;
    QPushButton *bt_cancel = nullptr;

    Mode mode() const { return m_mode; }
    int itemId() const { return m_itemId; }

public slots:
    void confirm();

private:
    Mode m_mode;
    int m_catId;
    QString m_catCode;
    int m_itemId;
};
