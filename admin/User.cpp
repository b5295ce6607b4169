#include "User.h"
#include "AdminShared.h"
#include "ui/EntryDialog.h"
#include "core/Session.h"
#include "shell/WindowRegistry.h"
#include "core/DataBus.h"
#include "core/Database.h"
#include "core/Md5.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QStringList kStates = {QStringLiteral("正常"), QStringLiteral("停用")};
}

TFuser::TFuser(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("用户管理"));
    setDialogFrame(this);
    resize(820, 560);

    Lv_role = new QTreeWidget(this);
    Lv_role->setObjectName(QStringLiteral("Lv_role"));
    Lv_role->setHeaderLabels({QStringLiteral("           角色")});
    Lv_role->setRootIsDecorated(false);
    Lv_role->setFixedWidth(160);

    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    ComboBox1 = new QComboBox(this);
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(kStates);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Edit3->setEchoMode(QLineEdit::Password);
    Edit4->setEchoMode(QLineEdit::Password);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(60);
    // Both combo boxes only offer their lists: nothing can be typed into them.
    Admin::choiceOnly(ComboBox1);
    Admin::choiceOnly(ComboBox2);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("账号："), Edit1);
    fields->addRow(QStringLiteral("姓名："), Edit2);
    fields->addRow(QStringLiteral("角色："), ComboBox1);
    fields->addRow(QStringLiteral("状态："), ComboBox2);
    fields->addRow(QStringLiteral("密码："), Edit3);
    fields->addRow(QStringLiteral("确认密码："), Edit4);
    fields->addRow(QStringLiteral("备注："), Memo1);

    bt_add = new QPushButton(QStringLiteral("增加"), this);
    bt_delete = new QPushButton(QStringLiteral("删除"), this);
    bt_modify = new QPushButton(QStringLiteral("修改"), this);
    bt_exit = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bt_add, bt_delete, bt_modify, bt_exit})
        buttons->addWidget(b);

    sg_user = new QTableWidget(0, 6, this);
    sg_user->setObjectName(QStringLiteral("sg_user"));
    Admin::setupGrid(sg_user);
    const int widths[] = {53, 76, 80, 64, 216, 64};
    for (int c = 0; c < 6; ++c)
        sg_user->setColumnWidth(c, widths[c]);

    PopupMenu1 = attachButtonMenu(sg_user, {bt_add, bt_delete, bt_modify});
    StatusBar1 = new ResultBar(this);

    auto *right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addLayout(fields);
    auto *top = new QHBoxLayout;
    top->addWidget(Lv_role);
    top->addLayout(right, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(sg_user, 1);
    lay->addWidget(StatusBar1);
    Admin::noDefaultButtons(this);

    connect(Lv_role, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> sel = Lv_role->selectedItems();
        if (!sel.isEmpty())
            chooseRole(Lv_role->indexOfTopLevelItem(sel.first()));
    });
    connect(sg_user, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> sel = sg_user->selectedRanges();
        if (!sel.isEmpty())
            chooseRow(sel.first().topRow());
    });
    connect(bt_add, &QPushButton::clicked, this, &TFuser::addUser);
    connect(bt_delete, &QPushButton::clicked, this, &TFuser::deleteUser);
    connect(bt_modify, &QPushButton::clicked, this, &TFuser::modifyUser);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
    WindowRegistry::setInstance(QStringLiteral("Fuser"), this);
}

QString TFuser::statusResult() const { return StatusBar1->result(); }
void TFuser::setStatus(const QString &text) { StatusBar1->setResult(text); }

void TFuser::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_row = 0;
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Memo1->clear();
    ComboBox1->clear();
    ComboBox2->setCurrentIndex(-1);
    // The title row; operator rows of an earlier showing stay until a role is chosen.
    sg_user->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("账号"), QStringLiteral("姓名"),
                                        QStringLiteral("状态"), QStringLiteral("备注"), QStringLiteral("ID")});
    {
        const QSignalBlocker block(sg_user);
        sg_user->clearSelection();
    }
    const QSignalBlocker block(Lv_role);
    Lv_role->clear();
    for (const Admin::Role &r : Admin::loadRoles()) {
        auto *it = new QTreeWidgetItem(Lv_role, {r.name});
        it->setData(0, Qt::UserRole, r.id);
        ComboBox1->addItem(r.name, r.id);
    }
    ComboBox1->setCurrentIndex(-1);
}

void TFuser::chooseRole(int listIndex)
{
    QTreeWidgetItem *it = Lv_role->topLevelItem(listIndex);
    if (!it)
        return;
    m_roleId = it->data(0, Qt::UserRole).toInt();
    ComboBox1->setCurrentIndex(ComboBox1->findData(m_roleId));
    reloadGrid();
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Memo1->clear();
}

void TFuser::reloadGrid()
{
    const QList<QSqlRecord> rows = DM.rows(
        QStringLiteral("select id,op_code,[name],"
                       "CASE WHEN state=0 THEN '正常' WHEN state=1 THEN '停用' END as statei,"
                       "remark from dict_op where role_id=:roleid order by id"),
        {{QStringLiteral(":roleid"), m_roleId}});
    const QSignalBlocker block(sg_user);
    sg_user->setRowCount(0);
    sg_user->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord &rec = rows[r];
        const QStringList cells = {QString::number(r + 1), rec.value(1).toString(), rec.value(2).toString(),
                                   rec.value(3).toString(), rec.value(4).toString(), rec.value(0).toString()};
        for (int c = 0; c < cells.size(); ++c)
            sg_user->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The rows may have moved: no row stays chosen, so no action can reach
    // an operator other than the one the user picked.
    m_row = 0;
}

void TFuser::chooseRow(int gridRow)
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Memo1->clear();
    if (gridRow < 0 || gridRow >= sg_user->rowCount()) {
        m_row = 0;
        return;
    }
    m_row = gridRow + 1;
    Edit1->setText(sg_user->item(gridRow, 1)->text());
    Edit2->setText(sg_user->item(gridRow, 2)->text());
    Memo1->setPlainText(sg_user->item(gridRow, 4)->text());
    ComboBox2->setCurrentIndex(ComboBox2->findText(sg_user->item(gridRow, 3)->text()));
}

int TFuser::chosenRoleId() const { return ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentData().toInt(); }

int TFuser::rowOperatorId() const
{
    if (m_row <= 0 || m_row > sg_user->rowCount())
        return 0;
    return sg_user->item(m_row - 1, 5)->text().toInt();
}

void TFuser::addUser()
{
    const QString account = Text::trim(Edit1->text());
    const QString name = Text::trim(Edit2->text());
    if (account.isEmpty()) {
        setStatus(QStringLiteral("账户名不能为空，请填写"));
        Edit1->setFocus();
        return;
    }
    if (name.isEmpty()) {
        setStatus(QStringLiteral("姓名不能为空，请填写"));
        Edit2->setFocus();
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        setStatus(QStringLiteral("角色不能为空，请选择"));
        ComboBox1->setFocus();
        return;
    }
    const QString password = Text::trim(Edit3->text());
    if (password != Text::trim(Edit4->text())) {
        setStatus(QStringLiteral("两次输入的秘密不一致，请重新输入"));
        Edit3->setFocus();
        return;
    }
    if (DM.scalar(QStringLiteral("select 1 from dict_op where op_code=:code"), {{QStringLiteral(":code"), account}}).isValid()) {
        Msg::info(QStringLiteral("账号重复，请填写其他账号"), this);
        Edit1->setFocus();
        return;
    }
    // An operator without a chosen state starts active.
    const int state = qMax(0, ComboBox2->currentIndex());
    DM.insert(QStringLiteral("insert into dict_op(op_code,role_id,passwd,name,state,remark) "
                             "values(:op_code,:role_id,:passwd,:name,:state,:remark)"),
              {{QStringLiteral(":op_code"), account},
               {QStringLiteral(":role_id"), chosenRoleId()},
               {QStringLiteral(":passwd"), MD5Hex(password).toLower()},
               {QStringLiteral(":name"), name},
               {QStringLiteral(":state"), state},
               {QStringLiteral(":remark"), Text::trim(Memo1->toPlainText())}});
    DataBus::notifyChanged(QStringLiteral("dict_op"));
    setStatus(QStringLiteral("添加成功"));
    reloadGrid();
}

void TFuser::deleteUser()
{
    const int id = rowOperatorId();
    if (id == 0) {
        setStatus(QStringLiteral("没选中项，不能删除"));
        return;
    }
    if (Session::opId() == id) {
        Msg::info(QStringLiteral("不能删除当前登录的操作员"), this);
        return;
    }
    if (!Msg::ask(QStringLiteral("确定要删除此记录么?"), this))
        return;
    DM.execute(QStringLiteral("delete from dict_op where id=:id"), {{QStringLiteral(":id"), id}});
    DataBus::notifyChanged(QStringLiteral("dict_op"));
    setStatus(QStringLiteral("删除成功"));
    reloadGrid();
}

void TFuser::modifyUser()
{
    const int id = rowOperatorId();
    if (id == 0)
        return;
    const QString account = Text::trim(Edit1->text());
    const QString name = Text::trim(Edit2->text());
    if (account.isEmpty() || name.isEmpty()) {
        setStatus(QStringLiteral("信息不完整，修改失败"));
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        setStatus(QStringLiteral("角色不能为空，请选择"));
        ComboBox1->setFocus();
        return;
    }
    if (DM.scalar(QStringLiteral("select 1 from dict_op where op_code=:code and id<>:id"),
                  {{QStringLiteral(":code"), account}, {QStringLiteral(":id"), id}})
            .isValid()) {
        Msg::info(QStringLiteral("账号重复，请填写其他账号"), this);
        Edit1->setFocus();
        return;
    }
    // Without a chosen state the stored state stays as it is: an empty choice
    // must not enable a disabled account.
    SqlParams params = {{QStringLiteral(":op_code"), account},
                        {QStringLiteral(":role_id"), chosenRoleId()},
                        {QStringLiteral(":name"), name},
                        {QStringLiteral(":remark"), Text::trim(Memo1->toPlainText())},
                        {QStringLiteral(":id"), id}};
    QString setState;
    if (ComboBox2->currentIndex() >= 0) {
        setState = QStringLiteral("state=:state,");
        params.append({QStringLiteral(":state"), ComboBox2->currentIndex()});
    }
    DM.execute(QStringLiteral("update dict_op set op_code=:op_code,role_id=:role_id,[name]=:name,%1"
                              "remark=:remark where id=:id")
                   .arg(setState),
               params);
    DataBus::notifyChanged(QStringLiteral("dict_op"));
    setStatus(QStringLiteral("修改成功"));
    reloadGrid();
}
