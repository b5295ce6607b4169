#include "BaseParameter.h"
#include "AdminShared.h"
#include "ui/EntryDialog.h"
#include "core/Session.h"
#include "shell/WindowRegistry.h"
#include "core/Clock.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "core/OpLog.h"
#include "core/Text.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kMenu = QStringLiteral("系统参数");

// The plain Yes/No question of this window: captioned "提示", without an icon.
bool askPlain(const QString &text, QWidget *parent)
{
    return Msg::show({QMessageBox::NoIcon, QStringLiteral("提示"), text, QMessageBox::Yes | QMessageBox::No}, parent)
        == QMessageBox::Yes;
}

void logAction(const QString &content)
{
    Session::log(kMenu, content);
}

// The key of a row added here: "r_", today's date and three random numbers.
// A key is only ever used once, so a clash with an existing row draws again.
QString newParameterKey()
{
    QRandomGenerator rng(quint32(Clock::now().toMSecsSinceEpoch()) ^ QRandomGenerator::system()->generate());
    for (;;) {
        const QString key = QStringLiteral("r_") + Clock::today().toString(QStringLiteral("yyyy-MM-dd"))
            + QString::number(rng.bounded(15)) + QString::number(rng.bounded(44)) + QString::number(rng.bounded(92));
        if (!DM.scalar(QStringLiteral("select 1 from dict_sysparam where name=:name"), {{QStringLiteral(":name"), key}}).isValid())
            return key;
    }
}
}

bool TFbaseparameter::isSecret(int catId, const QString &name)
{
    return catId == 1 && name.startsWith(QLatin1Char('p'));
}

TFbaseparameter::TFbaseparameter(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("基本参数管理"));
    setDialogFrame(this);
    resize(720, 560);

    auto *group = new QGroupBox(QStringLiteral("基本参数管理"), this);
    edit1 = new QLineEdit(group);
    edit2 = new QLineEdit(group);
    Memo1 = new QPlainTextEdit(group);
    Memo1->setFixedHeight(56);
    bt_add = new QPushButton(QStringLiteral("添加"), group);
    bt_delete = new QPushButton(QStringLiteral("删除"), group);
    bt_modify = new QPushButton(QStringLiteral("修改"), group);
    bt_exit = new QPushButton(QStringLiteral("退出"), group);
    auto *g = new QGridLayout(group);
    g->addWidget(new QLabel(QStringLiteral("名称"), group), 0, 0);
    g->addWidget(edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("值"), group), 0, 2);
    g->addWidget(edit2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("说明"), group), 1, 0);
    g->addWidget(Memo1, 1, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {bt_add, bt_delete, bt_modify, bt_exit})
        buttons->addWidget(b);
    g->addLayout(buttons, 2, 0, 1, 4);

    q_parameters = new QTableWidget(0, 5, this);
    q_parameters->setObjectName(QStringLiteral("q_parameters"));
    q_parameters->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("cat_id"), QStringLiteral("名称"),
                                             QStringLiteral("值"), QStringLiteral("说明")});
    Admin::setupGrid(q_parameters);
    q_parameters->setColumnHidden(0, true);
    q_parameters->setColumnHidden(1, true);
    q_parameters->setColumnWidth(2, 160);
    q_parameters->setColumnWidth(3, 160);
    q_parameters->horizontalHeader()->setStretchLastSection(true);
    m_sort = new Admin::TitleSort(q_parameters,
                                  {QString(), QString(), QStringLiteral("remark"), QStringLiteral("value"), QStringLiteral("comment")},
                                  Admin::TitleSort::Marks::Arrows);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addWidget(q_parameters, 1);
    Admin::noDefaultButtons(this);

    connect(q_parameters, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> sel = q_parameters->selectedRanges();
        if (!sel.isEmpty())
            rowClicked(sel.first().topRow());
    });
    connect(m_sort, &Admin::TitleSort::changed, this, &TFbaseparameter::reload);
    connect(bt_add, &QPushButton::clicked, this, &TFbaseparameter::addParameter);
    connect(bt_delete, &QPushButton::clicked, this, &TFbaseparameter::deleteParameter);
    connect(bt_modify, &QPushButton::clicked, this, &TFbaseparameter::modifyParameter);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
    WindowRegistry::setInstance(QStringLiteral("Fbaseparameter"), this);
    reload();
}

int TFbaseparameter::rowOfId(int id) const
{
    for (int r = 0; r < q_parameters->rowCount(); ++r)
        if (q_parameters->item(r, 0)->text().toInt() == id)
            return r;
    return -1;
}

void TFbaseparameter::reload()
{
    const QList<QSqlRecord> rows = DM.rows(QStringLiteral("select id,cat_id,name,remark,value,comment from dict_sysparam")
                                           + m_sort->orderBy());
    const QSignalBlocker block(q_parameters);
    q_parameters->setRowCount(0);
    q_parameters->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord &rec = rows[r];
        const int catId = rec.value(QStringLiteral("cat_id")).toInt();
        const QString value = rec.value(QStringLiteral("value")).toString();
        auto *idItem = new QTableWidgetItem(rec.value(QStringLiteral("id")).toString());
        // The key rides along with the id: the masking rule needs it.
        idItem->setData(Qt::UserRole, rec.value(QStringLiteral("name")).toString());
        q_parameters->setItem(r, 0, idItem);
        q_parameters->setItem(r, 1, new QTableWidgetItem(rec.value(QStringLiteral("cat_id")).toString()));
        q_parameters->setItem(r, 2, new QTableWidgetItem(rec.value(QStringLiteral("remark")).toString()));
        auto *valueItem = new QTableWidgetItem(isSecret(catId, rec.value(QStringLiteral("name")).toString())
                                                   ? QString(value.size(), QLatin1Char('*'))
                                                   : value);
        // The clear value is kept out of the grid for the secret row; the fields read it from the table.
        q_parameters->setItem(r, 3, valueItem);
        q_parameters->setItem(r, 4, new QTableWidgetItem(rec.value(QStringLiteral("comment")).toString()));
    }
    Admin::shadeEvenRows(q_parameters);
    const int row = rowOfId(m_id);
    if (row >= 0)
        q_parameters->selectRow(row);
}

void TFbaseparameter::rowClicked(int row)
{
    if (row < 0 || row >= q_parameters->rowCount())
        return;
    const int id = q_parameters->item(row, 0)->text().toInt();
    const QList<QSqlRecord> rec = DM.rows(QStringLiteral("select name,value,remark,comment,cat_id from dict_sysparam where id=:id"),
                                          {{QStringLiteral(":id"), id}});
    if (rec.isEmpty())
        return;
    m_id = id;
    m_catId = rec[0].value(QStringLiteral("cat_id")).toInt();
    m_remark = rec[0].value(QStringLiteral("remark")).toString();
    // Empty the value before switching its echo, so a secret is never drawn in clear.
    edit2->clear();
    edit2->setEchoMode(isSecret(m_catId, rec[0].value(QStringLiteral("name")).toString()) ? QLineEdit::Password
                                                                                         : QLineEdit::Normal);
    edit1->setText(m_remark);
    edit2->setText(rec[0].value(QStringLiteral("value")).toString());
    Memo1->setPlainText(rec[0].value(QStringLiteral("comment")).toString());
}

void TFbaseparameter::addParameter()
{
    const QString name = Text::trim(edit1->text());
    const QString value = Text::trim(edit2->text());
    if (name.isEmpty() || value.isEmpty()) {
        Msg::info(QStringLiteral("信息不完整!"), this);
        return;
    }
    if (DM.scalar(QStringLiteral("select 1 from dict_sysparam where remark=:remark"), {{QStringLiteral(":remark"), name}}).isValid()) {
        Msg::info(QStringLiteral("已有的参数!"), this);
        return;
    }
    const QString comment = Text::trim(Memo1->toPlainText());
    if (comment.isEmpty() && !askPlain(QStringLiteral("确定不需要参数说明吗?!"), this))
        return;
    Transaction tx;
    DM.insert(QStringLiteral("insert into dict_sysparam(name,value,remark,comment,cat_id) values(:name,:value,:remark,:comment,2)"),
              {{QStringLiteral(":name"), newParameterKey()},
               {QStringLiteral(":value"), value},
               {QStringLiteral(":remark"), name},
               {QStringLiteral(":comment"), comment}});
    logAction(QStringLiteral("添加系统参数") + edit1->text());
    tx.commit();
    DataBus::notifyChanged(QStringLiteral("dict_sysparam"));
    reload();
}

void TFbaseparameter::deleteParameter()
{
    if (m_id == 0) {
        Msg::info(QStringLiteral("请先选择参数"), this);
        return;
    }
    if (m_catId < 2) {
        Msg::info(QStringLiteral("无法删除参数，系统需要这个参数!"), this);
        return;
    }
    if (!askPlain(QStringLiteral("确定要删除这个参数吗?"), this))
        return;
    Transaction tx;
    const int gone = DM.execute(QStringLiteral("delete from dict_sysparam where id=:id"), {{QStringLiteral(":id"), m_id}});
    if (gone > 0)
        logAction(QStringLiteral("删除系统参数") + m_remark);
    tx.commit();
    DataBus::notifyChanged(QStringLiteral("dict_sysparam"));
    m_id = 0;
    m_catId = 0;
    m_remark.clear();
    edit1->clear();
    edit2->clear();
    edit2->setEchoMode(QLineEdit::Normal);
    Memo1->clear();
    reload();
}

void TFbaseparameter::modifyParameter()
{
    // A change needs a row: without one nothing is changed, and nothing logged.
    if (m_id == 0) {
        Msg::info(QStringLiteral("请先选择参数"), this);
        return;
    }
    if (Text::trim(edit1->text()).isEmpty() || Text::trim(edit2->text()).isEmpty()) {
        Msg::info(QStringLiteral("信息不完整!"), this);
        return;
    }
    if (Text::trim(edit1->text()) != m_remark)
        Msg::info(QStringLiteral("名字无法修改!"), this);
    if (Text::trim(Memo1->toPlainText()).isEmpty() && !askPlain(QStringLiteral("确定不需要参数说明吗?!"), this))
        return;
    Transaction tx;
    const int changed = DM.execute(QStringLiteral("update dict_sysparam set value=:value,comment=:comment where id=:id"),
                                   {{QStringLiteral(":value"), edit2->text()},
                                    {QStringLiteral(":comment"), Memo1->toPlainText()},
                                    {QStringLiteral(":id"), m_id}});
    // The log names the parameter, never its value.
    if (changed > 0)
        logAction(QStringLiteral("修改系统参数") + m_remark);
    tx.commit();
    DataBus::notifyChanged(QStringLiteral("dict_sysparam"));
    reload();
}
