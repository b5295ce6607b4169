/*
 * Runs the operator window: choosing a role sets m_roleId and loads that role's operators into the
 * grid, and choosing a row fills the form. Add, change and delete go to OperatorStore and then
 * reload the grid. The grid's current row, not the form, decides which operator is changed or
 * deleted; the form only supplies values. Signals of the grid and the role list are blocked where
 * code rebuilds them, so that the form is refilled only when intended.
 */
#include "User.h"
#include "AdminShared.h"
#include "ui/EntryDialog.h"
#include "core/Session.h"
#include "ui/ListGrid.h"
#include "core/Md5.h"
#include "core/Messages.h"
#include "core/Text.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The position is the stored state code: formValues() saves the combo box index, and the CASE in
// reloadGrid() turns 0 and 1 back into these same texts. All three must change together.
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

    // The window reads and checks the operator's fields itself (its results go
    // to the status bar): the field list only lays them out.
    FieldList form;
    form.add({.widget = Edit1, .label = "账号："})
        .add({.widget = Edit2, .label = "姓名："})
        .add({.widget = ComboBox1, .label = "角色："})
        .add({.widget = ComboBox2, .label = "状态："})
        .add({.widget = Edit3, .label = "密码："})
        .add({.widget = Edit4, .label = "确认密码："})
        .add({.widget = Memo1, .label = "备注："});

    bt_add = new QPushButton(QStringLiteral("增加"), this);
    bt_delete = new QPushButton(QStringLiteral("删除"), this);
    bt_modify = new QPushButton(QStringLiteral("修改"), this);
    bt_exit = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bt_add, bt_delete, bt_modify, bt_exit})
        buttons->addWidget(b);

    // The columns are filled and read by name, so the names given here must match those in the
    // select of reloadGrid().
    sg_user = new ListGrid(this);
    sg_user->setObjectName(QStringLiteral("sg_user"));
    // The operators keep the order they were added in: no title sorts.
    sg_user->setColumns({listColumn("seq", u"序号", 53, false), listColumn("op_code", u"账号", 76, false),
                         listColumn("name", u"姓名", 80, false), listColumn("statei", u"状态", 64, false),
                         listColumn("remark", u"备注", 216, false), listColumn("id", u"ID", 64, false)});

    PopupMenu1 = Admin::attachGridMenu(sg_user, {bt_add, bt_delete, bt_modify});
    StatusBar1 = new ResultBar(this);

    auto *right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addLayout(form.form(this));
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
    // A row chosen by the mouse or the keys fills the form; with none chosen
    // the form shows no operator either.
    connect(sg_user, &ListGrid::rowChosen, this, &TFuser::chooseRow);
    connect(bt_add, &QPushButton::clicked, this, &TFuser::addUser);
    connect(bt_delete, &QPushButton::clicked, this, &TFuser::deleteUser);
    connect(bt_modify, &QPushButton::clicked, this, &TFuser::modifyUser);
    connect(bt_exit, &QPushButton::clicked, this, &QDialog::close);
}

QString TFuser::statusResult() const { return StatusBar1->result(); }
void TFuser::setStatus(const QString &text) { StatusBar1->setResult(text); }

// Counted from 1; 0 means no row is chosen.
int TFuser::currentRow() const { return sg_user->currentRow() + 1; }

// Leaves both combo boxes alone, so the role set by chooseRole() is still there for the next new
// operator.
void TFuser::clearForm()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Memo1->clear();
}

void TFuser::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    clearForm();
    ComboBox1->clear();
    ComboBox2->setCurrentIndex(-1);
    // Operator rows of an earlier showing stay until a role is chosen, but none is chosen.
    {
        const QSignalBlocker block(sg_user);
        sg_user->setCurrentRow(-1);
    }
    // Held until the function ends, so rebuilding the roles does not run chooseRole().
    const QSignalBlocker block(Lv_role);
    Lv_role->clear();
    for (const OperatorStore::Role &r : OperatorStore::roles()) {
        auto *it = new QTreeWidgetItem(Lv_role, {r.name});
        it->setData(0, Qt::UserRole, r.id);
        ComboBox1->addItem(r.name, r.id);
    }
    // Qt makes the first item added to an empty combo box current, which would preselect a role.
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
    // The reload ran with the grid's signals blocked, so no rowChosen has emptied the form of the
    // earlier operator.
    clearForm();
}

void TFuser::reloadGrid(int keepId)
{
    {
        // Blocked for the load only. The block ends before a row is chosen again below, because
        // that choice must reach chooseRow().
        const QSignalBlocker block(sg_user);
        // A state other than 0 or 1 gives NULL in statei; chooseRow() then finds no entry and
        // leaves the state box without a choice, which formValues() treats as unchanged.
        sg_user->setStatement(
            QStringLiteral("select row_number() over (order by id) as seq,op_code,[name],"
                           "CASE WHEN state=0 THEN '正常' WHEN state=1 THEN '停用' END as statei,"
                           "remark,id from dict_op where role_id=:roleid order by id"),
            {{QStringLiteral(":roleid"), m_roleId}});
    }
    // 0 stands for no operator: the form is left as it is, and a caller that wants it empty clears
    // it.
    if (keepId == 0)
        return;
    for (int r = 0; r < sg_user->rowCount(); ++r)
        if (sg_user->value(r, QStringLiteral("id")).toInt() == keepId) {
            // Chosen again through the same path as a click: the form shows the stored row.
            sg_user->setCurrentRow(r);
            return;
        }
    // The operator left this role's list (or is gone): nothing stays chosen or filled in.
    clearForm();
}

void TFuser::chooseRow(int gridRow)
{
    // Comes first, so that a row index outside the grid, such as -1, leaves an empty form.
    clearForm();
    if (gridRow < 0 || gridRow >= sg_user->rowCount())
        return;
    // A direct call may name a row that is not current. Moving there unblocked would emit
    // rowChosen and enter this method again.
    if (sg_user->currentRow() != gridRow) {
        const QSignalBlocker block(sg_user);
        sg_user->setCurrentRow(gridRow);
    }
    Edit1->setText(sg_user->value(gridRow, QStringLiteral("op_code")).toString());
    Edit2->setText(sg_user->value(gridRow, QStringLiteral("name")).toString());
    Memo1->setPlainText(sg_user->value(gridRow, QStringLiteral("remark")).toString());
    ComboBox2->setCurrentIndex(ComboBox2->findText(sg_user->value(gridRow, QStringLiteral("statei")).toString()));
}

int TFuser::chosenRoleId() const { return ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentData().toInt(); }

// 0 stands for no row, which deleteUser() and modifyUser() test first. The id comes from the grid,
// so typing another account renames the chosen operator rather than picking a different one.
int TFuser::rowOperatorId() const
{
    const int row = sg_user->currentRow();
    return row < 0 ? 0 : sg_user->value(row, QStringLiteral("id")).toInt();
}

// Holds no password: addUser() passes the digest separately, and modifyUser() does not read the
// password boxes.
OperatorStore::OperatorValues TFuser::formValues() const
{
    OperatorStore::OperatorValues v;
    v.account = Text::trim(Edit1->text());
    v.name = Text::trim(Edit2->text());
    v.roleId = chosenRoleId();
    // Without a chosen state a new operator starts active and a changed one
    // keeps its state: an empty choice must not enable a disabled account.
    if (ComboBox2->currentIndex() >= 0)
        v.state = ComboBox2->currentIndex();
    v.remark = Text::trim(Memo1->toPlainText());
    return v;
}

// The first check that fails reports, moves the focus to its field and ends the method before
// anything is stored. The form's own checks come before the duplicate check, which needs the
// store.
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
    if (OperatorStore::accountTaken(account)) {
        Msg::info(QStringLiteral("账号重复，请填写其他账号"), this);
        Edit1->setFocus();
        return;
    }
    // The digest is built as in TFupdatepswd, from the trimmed text and in lower-case hex, because
    // that dialog compares digests as exact strings.
    OperatorStore::addOperator(formValues(), MD5Hex(password).toLower());
    setStatus(QStringLiteral("添加成功"));
    // The new operator may be in another role than the list's: no row is chosen.
    reloadGrid();
}

void TFuser::deleteUser()
{
    const int id = rowOperatorId();
    if (id == 0) {
        setStatus(QStringLiteral("没选中项，不能删除"));
        return;
    }
    // The own account and the last administrator are ruled out before the question, so nobody
    // confirms a deletion that is then turned down for these reasons.
    if (Session::opId() == id) {
        Msg::info(QStringLiteral("不能删除当前登录的操作员"), this);
        return;
    }
    if (OperatorStore::isLastAdministrator(id)) {
        Msg::info(Admin::lastAdministratorMessage(), this);
        return;
    }
    if (!Msg::ask(QStringLiteral("确定要删除此记录么?"), this))
        return;
    const StoreResult r = OperatorStore::removeOperator(id);
    if (r.isRefused()) {
        Msg::info(r.message(), this);
        return;
    }
    // A false result that is not a refusal means the operator was already gone; the reload then
    // drops the stale row from the list too.
    setStatus(r ? QStringLiteral("删除成功") : QStringLiteral("删除失败，该操作员已不存在"));
    reloadGrid();
    clearForm();
}

void TFuser::modifyUser()
{
    const int id = rowOperatorId();
    // Each press reports its own result: a press that saves nothing never
    // leaves an earlier "修改成功" standing.
    setStatus(QString());
    if (id == 0)
        return;
    const OperatorStore::OperatorValues v = formValues();
    if (v.account.isEmpty() || v.name.isEmpty()) {
        setStatus(QStringLiteral("信息不完整，修改失败"));
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        setStatus(QStringLiteral("角色不能为空，请选择"));
        ComboBox1->setFocus();
        return;
    }
    // The operator's own id is passed along so that keeping the account unchanged does not count
    // as a duplicate.
    if (OperatorStore::accountTaken(v.account, id)) {
        Msg::info(QStringLiteral("账号重复，请填写其他账号"), this);
        Edit1->setFocus();
        return;
    }
    const StoreResult r = OperatorStore::modifyOperator(id, v);
    if (r) {
        setStatus(QStringLiteral("修改成功"));
        // If the change moved the operator to another role, the id is no longer in this list and
        // reloadGrid() empties the form.
        reloadGrid(id);
    } else if (r.isRefused()) {
        Msg::info(r.message(), this);
        if (r.field() == QLatin1String("state"))
            ComboBox2->setFocus();
    } else {
        setStatus(QStringLiteral("修改失败，该操作员已不存在"));
        reloadGrid();
        clearForm();
    }
}
