#pragma once
#include "UploadStore.h"
#include <QDialog>
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class SoapClient;

// "信息上载": the home's key figures, checked and corrected by the operator,
// reported to the aged-care authority's statistics service with the home's
// account there. Built at first use and kept: a later opening shows the
// figures and the account as last left.
class TFclient : public QDialog
{
    Q_OBJECT
public:
    explicit TFclient(QWidget *parent = nullptr);

    // The service as its WSDL document names it.
    static QString serviceName() { return QStringLiteral("serverService"); }
    static QString portName() { return QStringLiteral("BasicPort"); }

    QLineEdit *figure(UploadStore::Figure f) const { return m_figures[f]; }
    // The figure's caption without its colon ("建筑面积"; a fee adds "（最低）" or "（最高）").
    static QString figureCaption(UploadStore::Figure f);

    QGroupBox *GroupBox1 = nullptr; // captioned with the home's name
    QGroupBox *GroupBox2 = nullptr; // "基本信息"
    QGroupBox *GroupBox3 = nullptr; // "人员 人数"
    QGroupBox *GroupBox4 = nullptr; // "收费（元）"
    QLineEdit *ed_username = nullptr; // "用户名："
    QLineEdit *ed_password = nullptr; // "密码：", shown as "*"
    QLineEdit *ed_number = nullptr;   // "机构号：", from the parameters only
    QPushButton *bt_test = nullptr;   // "测试连接"
    QPushButton *bt_upload = nullptr; // "上传数据"
    QPushButton *bt_exit = nullptr;   // "退出"

    // True while an exchange with the service is under way.
    bool busy() const { return m_busy; }

public slots:
    void testConnection();
    void upload();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    class Busy;
    bool bind(SoapClient &client, QString *error);
    // A text from the exchange, safe to show: the password never appears in it.
    QString shown(QString text) const;
    void message(const QString &text);
    void box(const QString &text);

    std::array<QLineEdit *, UploadStore::FigureCount> m_figures{};
    bool m_busy = false;
};
