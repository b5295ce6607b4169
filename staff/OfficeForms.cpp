/*
 * Builds the widgets and search lines that the office windows share. The search helpers only
 * create and place the widgets; connecting the find button is left to the window. EmployeeRows is
 * a small set of pointers to widgets owned by the dialog: create() makes them, addTo() places
 * them, choose() or keep() fills them and required() checks them before saving. It holds no
 * employee id, so the dialog has to keep that itself.
 */
#include "OfficeForms.h"
#include "codes/ReadRules.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include "ui/SearchPanel.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace OfficeForms {

// Not for display alone: the overtime code also parses stored moments and builds search parameters
// with these formats, so a change here must match the stored texts.
const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kMoment = QStringLiteral("yyyy-MM-dd HH:mm:ss");

PickList dictionary(const QString &category)
{
    return pickListFromQuery(DictionaryReads::statement(), {{QStringLiteral(":cat"), category}});
}

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit *readOnlyText(QWidget *owner)
{
    auto *e = new QLineEdit(owner);
    e->setReadOnly(true);
    return e;
}

QDateEdit *dayEdit(QWidget *owner, const QDate &day)
{
    auto *d = new QDateEdit(day, owner);
    d->setDisplayFormat(kDay);
    d->setCalendarPopup(true);
    return d;
}

QDateTimeEdit *momentEdit(QWidget *owner, const QDateTime &moment)
{
    auto *e = new QDateTimeEdit(moment, owner);
    e->setDisplayFormat(kMoment);
    e->setCalendarPopup(true);
    return e;
}

// Call it after the fields are laid out, because the final size is taken from them.
void frame(QDialog *dialog, int minimumWidth, QWidget *first)
{
    dialog->setMinimumWidth(minimumWidth);
    setDialogFrame(dialog);
    // Set before the dialog shows, so it does not depend on when the window
    // system activates it.
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

FieldSearch fieldSearch(TListWindow *w, const QStringList &fields)
{
    FieldSearch s;
    QHBoxLayout *line = w->searchLayout();
    line->addWidget(new QLabel(QStringLiteral("按"), w));
    s.field = new QComboBox(w);
    s.field->addItems(fields);
    // Filling an empty combo box selects its first entry; this takes the selection back so that no
    // field is preset.
    s.field->setCurrentIndex(-1);
    s.field->setMinimumWidth(100);
    line->addWidget(s.field);
    line->addWidget(new QLabel(QStringLiteral("值"), w));
    s.value = new QComboBox(w);
    s.value->setEditable(true);
    s.value->setMinimumWidth(150);
    line->addWidget(s.value);
    s.find = new QPushButton(QStringLiteral("查找"), w);
    s.find->setAutoDefault(false);
    line->addWidget(s.find);
    return s;
}

void offerValues(QComboBox *value, const PickList &items)
{
    // The name becomes the visible text and the key the item data, which is where chosenKey()
    // finds it.
    value->clear();
    for (const auto &i : items)
        value->addItem(i.second, i.first);
    value->setCurrentIndex(-1);
    value->setEditText(QString());
}

QVariant chosenKey(const QComboBox *value)
{
    // Typing in an editable combo box can leave the index on the entry chosen before. If "abc" was
    // chosen and then changed to "abcd", the index still points to "abc", so only the comparison
    // of texts shows that the choice no longer holds.
    const int i = value->currentIndex();
    if (i < 0 || value->itemText(i) != value->currentText())
        return {};
    return value->itemData(i);
}

DateRangeBox *dateSearch(TListWindow *w, const QString &caption, QPushButton **find)
{
    QHBoxLayout *s = w->searchLayout();
    s->addWidget(new QLabel(caption, w));
    auto *range = new DateRangeBox(DateRangeBox::Unlimited, QStringLiteral("不限"), false, w);
    s->addWidget(range);
    *find = new QPushButton(QStringLiteral("查找"), w);
    (*find)->setAutoDefault(false);
    s->addWidget(*find);
    s->addStretch();
    return range;
}

void searchByDays(ListGrid *grid, const QString &statement, const QString &column, const DateRangeBox *range)
{
    // An unlimited range is not tested here; addDateRange gets the box itself and deals with it.
    SqlFilter filter(statement, SqlFilter::BaseWithWhere);
    filter.addDateRange(column, *range);
    grid->setStatement(filter.sql(), filter.params());
}

// The references set the dialog's own members and the returned struct holds the same pointers, so
// both name the same five widgets.
EmployeeRows EmployeeRows::create(QWidget *owner, QLineEdit *&name, QPushButton *&pick, QLineEdit *&fileNo,
                                  QLineEdit *&dept, QLineEdit *&pos)
{
    name = new QLineEdit(owner);
    pick = new QPushButton(QStringLiteral("...."), owner);
    // In a dialog, an auto-default button could be pressed by Enter typed in the name field.
    pick->setAutoDefault(false);
    fileNo = readOnlyText(owner);
    dept = readOnlyText(owner);
    pos = readOnlyText(owner);
    return {name, pick, fileNo, dept, pos};
}

void EmployeeRows::addTo(FieldList &rows, const QString &deptCaption, const QString &posCaption) const
{
    rows.add({.widget = name, .label = QStringLiteral("员工姓名"), .beside = pick})
        .add({.widget = fileNo, .label = QStringLiteral("档案编号")})
        .add({.widget = dept, .label = deptCaption})
        .add({.widget = pos, .label = posCaption});
}

// A cancelled picker returns an empty optional and leaves the shown texts alone. The caller must
// store the id of the returned choice.
std::optional<StaffChoice> EmployeeRows::choose(StaffCallerKind kind, QWidget *parent) const
{
    const auto c = TFpeople_select::choose(kind, parent);
    if (c) {
        name->setText(c->name);
        fileNo->setText(c->fileNo);
        dept->setText(c->deptName);
        pos->setText(c->posName);
    }
    return c;
}

// Locks both ways to another employee, typing and picking. The file number, department and
// position are left for the caller to fill.
void EmployeeRows::keep(const QString &employeeName) const
{
    name->setText(Text::trim(employeeName));
    name->setReadOnly(true);
    pick->setEnabled(false);
}

bool EmployeeRows::required(bool employeeKnown) const
{
    // A typed name is not a chosen employee.
    return TEntryDialog::require(!Text::trim(name->text()).isEmpty() && employeeKnown, name, QStringLiteral("请选择员工"));
}

} // namespace OfficeForms
