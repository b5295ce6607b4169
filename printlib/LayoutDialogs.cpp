/*
 * Lets the user pick, name, delete, export and import stored print layouts, and choose the files
 * they go to. The open, save and import dialogs record a choice: a slot checks the input, sets
 * Confirmed, and accept() ends exec(), after which the result can be read. Export and delete act
 * on the store from inside their dialog, which stays open, and their exceptions become messages.
 * ChooseLayoutToOpen and ChooseNameToSave wrap the first two dialogs and change the passed name
 * only after a confirmed choice. Both file choosers return an empty path on cancel.
 */
#include "LayoutDialogs.h"

#include "LayoutStore.h"
#include "PrintError.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvprint {

namespace {

QPushButton *button(QWidget *parent, QBoxLayout *row, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, so Enter would press whichever one has the focus.
    // With that off, Enter goes to the button marked with setDefault(true); the export and import
    // dialogs mark none.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

void fixedDialog(QDialog *d, const char *name, const QString &caption)
{
    d->setObjectName(QLatin1String(name));
    d->setWindowTitle(caption);
    // Setting the flags outright leaves the title, system menu and close button, without minimize,
    // maximize or help. Changing the flags hides a visible window, so this belongs in the
    // constructor, before exec().
    d->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// Without a store the list is simply empty and the dialog can still be shown. The names are read
// once; DeleteChosen has to remove its row itself to keep the list in step with the store.
QListWidget *namesList(QWidget *parent, TLayoutStore *store, const QString &module)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("LstWay"));
    if (store)
        list->addItems(store->LayoutNames(module));
    return list;
}

// Closing the box without an answer counts as No, since only Yes gives true.
bool ask(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), text, QMessageBox::Yes | QMessageBox::No, owner);
    return box.exec() == QMessageBox::Yes;
}

// Runs a command of a dialog; a failure is shown and the dialog stays usable.
template <typename F> void guarded(QWidget *owner, F &&command)
{
    // Qt does not support exceptions passing through its event loop, so a slot has to stop them
    // here. Control then continues normally behind guarded(); a caller that needs the outcome sets
    // a flag as the command's last step, as Export does.
    try {
        command();
    } catch (const TPrintError &e) {
        ShowPrintMessage(owner, e.Text());
    } catch (const std::exception &e) {
        ShowPrintMessage(owner, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

// ---- Open --------------------------------------------------------------------

TFrmOpenWay::TFrmOpenWay(TLayoutStore *store, const QString &module, const QString &current, QWidget *owner)
    : QDialog(owner)
{
    fixedDialog(this, "FrmOpenWay", QStringLiteral("打印方案"));
    auto *outer = new QVBoxLayout(this);
    m_list = namesList(this, store, module);
    // Preselects the layout in use. When no row has that name nothing is selected, and OpenChosen
    // does nothing until a row is picked.
    const QList<QListWidgetItem *> here = m_list->findItems(current, Qt::MatchExactly);
    if (!here.isEmpty())
        m_list->setCurrentItem(here.first());
    outer->addWidget(m_list);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *open = button(this, row, "BtnOpen", QStringLiteral("打开"));
    open->setDefault(true);
    connect(open, &QPushButton::clicked, this, &TFrmOpenWay::OpenChosen);
    connect(button(this, row, "BtnCancel", QStringLiteral("取消")), &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(row);
    // The double click has already made its row current, so the slot can read the current item for
    // the button and the double click alike.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFrmOpenWay::OpenChosen);
}

void TFrmOpenWay::OpenChosen()
{
    QListWidgetItem *item = m_list->currentItem();
    // A row can be current without being selected, for instance when the list merely gets the
    // keyboard focus. Requiring both keeps a row that is not highlighted from being opened.
    if (!item || !item->isSelected())
        return;
    ChosenName = item->text();
    Confirmed = true;
    accept();
}

// ---- Save --------------------------------------------------------------------

TFrmSaveWay::TFrmSaveWay(TLayoutStore *store, const QString &module, const QString &current, QWidget *owner)
    : QDialog(owner), m_store(store), m_module(module)
{
    fixedDialog(this, "FrmSaveWay", QStringLiteral("保存方案"));
    auto *outer = new QVBoxLayout(this);
    m_list = namesList(this, store, module);
    outer->addWidget(m_list);
    m_name = new QLineEdit(current, this);
    m_name->setObjectName(QStringLiteral("EdtName"));
    // The limit also cuts text that is already in the edit or set later from the list, so a longer
    // name appears as its first 60 characters.
    m_name->setMaxLength(60);
    outer->addWidget(m_name);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *save = button(this, row, "BtnSave", QStringLiteral("保存"));
    // Enter in the name edit saves, as a click on "保存" does.
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &TFrmSaveWay::SaveChosen);
    connect(button(this, row, "BtnDelete", QStringLiteral("删除")), &QPushButton::clicked, this, &TFrmSaveWay::DeleteChosen);
    connect(button(this, row, "BtnCancel", QStringLiteral("取消")), &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(row);
    // A click only copies the name into the edit, where it can still be changed; SaveChosen reads
    // the edit and never the list selection.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { m_name->setText(item->text()); });
    m_name->selectAll();
    m_name->setFocus();
}

// Nothing is written to the store here: the dialog only settles the name, which ChooseNameToSave
// hands back.
void TFrmSaveWay::SaveChosen()
{
    const QString name = m_name->text();
    // Trimming serves this test alone. A name of blanks is refused, but " A " is kept with its
    // blanks and does not match a listed "A" below.
    if (name.trimmed().isEmpty()) {
        ShowPrintMessage(this, QStringLiteral("方案名称不能为空！"));
        return;
    }
    // The question is asked only for a name already in the list; answering No returns to the
    // dialog with the typed name intact.
    if (!m_list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty() &&
        !ask(this, QStringLiteral("方案已经存在，是否覆盖？")))
        return;
    ChosenName = name;
    Confirmed = true;
    accept();
}

void TFrmSaveWay::DeleteChosen()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected() || !m_store)
        return;
    const QString name = item->text();
    if (!ask(this, QStringLiteral("是否删除［") + name + QStringLiteral("］方案？")))
        return;
    // The store goes first: if DeleteLayout throws, the row is never taken out and the list still
    // shows the layout. takeItem gives up the list's ownership of the item, hence the delete.
    guarded(this, [&] {
        m_store->DeleteLayout(m_module, name);
        delete m_list->takeItem(m_list->row(item));
    });
}

// ---- Export ------------------------------------------------------------------

TFrmOutputWay::TFrmOutputWay(TLayoutStore *store, const QString &module, QWidget *owner)
    : QDialog(owner), m_store(store), m_module(module)
{
    fixedDialog(this, "FrmOutputWay", QStringLiteral("导出方案"));
    auto *outer = new QVBoxLayout(this);
    m_list = namesList(this, store, module);
    for (int i = 0; i < m_list->count(); ++i) {
        m_list->item(i)->setFlags(m_list->item(i)->flags() | Qt::ItemIsUserCheckable);
        // A check box is drawn only once the item has a check state, so the unchecked state must
        // be set explicitly.
        m_list->item(i)->setCheckState(Qt::Unchecked);
    }
    outer->addWidget(m_list);
    auto *row = new QHBoxLayout;
    m_ok = button(this, row, "BtnOk", QStringLiteral("确定(&O)"));
    connect(m_ok, &QPushButton::clicked, this, &TFrmOutputWay::Export);
    connect(button(this, row, "BtnCancel", QStringLiteral("取消(&C)")), &QPushButton::clicked, this, &QDialog::reject);
    connect(button(this, row, "BtnAll", QStringLiteral("全选(&A)")), &QPushButton::clicked, this, &TFrmOutputWay::CheckAll);
    outer->addLayout(row);
}

// Only ever checks rows; it does not toggle them back when all are checked already.
void TFrmOutputWay::CheckAll()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Checked);
}

void TFrmOutputWay::Export()
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            names << m_list->item(i)->text();
    }
    if (names.isEmpty()) {
        ShowPrintMessage(this, QStringLiteral("请选择要导出的方案！"));
        return;
    }
    // The module name is proposed as the file name.
    QString path = ChooseLayoutFile(this, true, m_module);
    if (path.isEmpty())
        return;
    // The file dialog adds its default suffix only to names without a dot, so "plan.v2" arrives
    // unchanged and becomes "plan.v2.mdb" here.
    if (!path.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        path += QStringLiteral(".mdb");
    // Keeps a second export from being started while this one runs. guarded() absorbs the failure,
    // so the button is enabled again on that path too.
    m_ok->setEnabled(false);
    bool done = false;
    guarded(this, [&] {
        if (!m_store)
            throw TPrintError(QStringLiteral("打印方案库没有打开"));
        m_store->ExportLayouts(path, m_module, names);
        done = true;
    });
    m_ok->setEnabled(true);
    if (done)
        ShowPrintMessage(this, QStringLiteral("方案导出成功！"));
}

// ---- Import ------------------------------------------------------------------

TFrmInputWay::TFrmInputWay(const QStringList &names, QWidget *owner) : QDialog(owner)
{
    fixedDialog(this, "FrmInputWay", QStringLiteral("导入方案"));
    auto *outer = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LstWay"));
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Everything starts checked, so confirming at once imports the whole file's offer.
        item->setCheckState(Qt::Checked);
    }
    outer->addWidget(m_list);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    connect(button(this, row, "BtnImport", QStringLiteral("导入(&T)")), &QPushButton::clicked, this, &TFrmInputWay::Import);
    connect(button(this, row, "BtnCancel", QStringLiteral("取消(&C)")), &QPushButton::clicked, this, &QDialog::reject);
    outer->addLayout(row);
}

// Reads the check boxes as they stand, in list order, and so can be called after exec() while the
// dialog object still exists.
QStringList TFrmInputWay::CheckedNames() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            names << m_list->item(i)->text();
    }
    return names;
}

void TFrmInputWay::Import()
{
    // An empty choice keeps the dialog open. No layout is copied here; CheckedNames() gives the
    // selection afterwards.
    if (CheckedNames().isEmpty()) {
        ShowPrintMessage(this, QStringLiteral("至少有一个方案被选择！"));
        return;
    }
    Confirmed = true;
    accept();
}

// ---- As the windows use them ---------------------------------------------------

bool ChooseLayoutToOpen(const TPrintContext &context, QWidget *owner, QString &module, QString &name)
{
    // The incoming name selects the row to start on and is overwritten only after a confirmed
    // choice.
    TFrmOpenWay d(context.Store, module, name, owner);
    d.exec();
    if (!d.Confirmed)
        return false;
    name = d.ChosenName;
    return true;
}

bool ChooseNameToSave(const TPrintContext &context, QWidget *owner, const QString &module, QString &name)
{
    TFrmSaveWay d(context.Store, module, name, owner);
    d.exec();
    if (!d.Confirmed)
        return false;
    name = d.ChosenName;
    return true;
}

QString ChooseLayoutFile(QWidget *owner, bool save, const QString &proposed)
{
    QFileDialog d(owner);
    d.setObjectName(save ? QStringLiteral("SaveDlg") : QStringLiteral("OpenDlg"));
    // Qt wants this option set before the other properties, as it decides which kind of dialog
    // they apply to.
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // An existing file is replaced after the export is complete; no question.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setNameFilter(save ? QStringLiteral("打印方案文件 (*.mdb)") : QStringLiteral("打印方案文件格式 (*.mdb)"));
    d.setDefaultSuffix(QStringLiteral("mdb"));
    if (!proposed.isEmpty())
        d.selectFile(proposed);
    // An empty string stands for cancel, so callers test the path before using it.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

// Unlike ChooseLayoutFile this leaves Qt's overwrite question on, so replacing an existing PDF has
// to be confirmed in the dialog. A name without a suffix gets ".pdf".
QString ChoosePdfFile(QWidget *owner, const QString &proposed)
{
    QFileDialog d(owner);
    d.setObjectName(QStringLiteral("PdfDlg"));
    d.setWindowTitle(QStringLiteral("保存为PDF文件"));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setNameFilter(QStringLiteral("PDF文件 (*.pdf)"));
    d.setDefaultSuffix(QStringLiteral("pdf"));
    if (!proposed.isEmpty())
        d.selectFile(proposed);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

} // namespace qvprint
