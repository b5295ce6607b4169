#include "EntryDialog.h"
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include "core/Messages.h"
#include "core/Text.h"
#include "WindowPlace.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

TEntryForm::TEntryForm(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setDialogFrame(this);
}

void layOutWithButtons(QDialog *dialog, QLayout *fields, QPushButton *confirm, QPushButton *cancel)
{
    confirm->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    auto *lay = new QVBoxLayout(dialog);
    lay->addLayout(fields);
    lay->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void TEntryForm::layOut(QLayout *body, QPushButton *confirm, QPushButton *cancel, const QString &editCaption)
{
    layOutWithButtons(this, body, confirm, cancel);
    setConfirmButton(confirm, editCaption);
}

void TEntryForm::layOut(QPushButton *confirm, QPushButton *cancel, const QString &editCaption)
{
    layOut(m_fields.form(this), confirm, cancel, editCaption);
}

void TEntryForm::setConfirmButton(QAbstractButton *button, const QString &editCaption)
{
    m_confirm = button;
    m_confirmCaption = button ? button->text() : QString();
    m_editCaption = editCaption;
    setMode(m_mode);
}

bool TEntryForm::loadRecord()
{
    if (m_mode == EntryMode::Add || m_recordId == 0) {
        m_fields.clear();
        return true;
    }
    return m_fields.load(m_recordId);
}

bool TEntryForm::openRecord(EntryMode mode, qint64 id)
{
    setMode(mode);
    setRecordId(mode == EntryMode::Add ? 0 : id);
    return loadRecord();
}

void TEntryDialog::layOut(QPushButton *confirm, QPushButton *cancel, const QString &editCaption)
{
    TEntryForm::layOut(confirm, cancel, editCaption);
    connect(confirm, &QPushButton::clicked, this, &TEntryDialog::saveRecord);
}

bool TEntryDialog::saveRecord()
{
    if (mode() == EntryMode::View)
        return false;
    ColumnValues values;
    if (!fields().read(&values) || !checks(values))
        return false;
    const StoreResult r = persist(values);
    if (!r) {
        // A refusal that names a column puts the focus on its field.
        const EntryField *f = r.isRefused() && !r.field().isEmpty() ? fields().field(r.field()) : nullptr;
        if (f && f->widget)
            require(false, f->widget, r.message());
        else
            Msg::info(r.message(), this);
        return false;
    }
    if (r.id() != 0)
        setRecordId(r.id());
    emit saved(recordId());
    if (mode() == EntryMode::Add && m_staysOpen) {
        // Ready for the next row.
        setRecordId(0);
        fields().clear();
        if (!fields().fields().isEmpty() && fields().fields().first().widget)
            fields().fields().first().widget->setFocus();
        return true;
    }
    accept();
    return true;
}

void TEntryForm::setMode(EntryMode mode)
{
    m_mode = mode;
    m_fields.setReadOnly(mode == EntryMode::View);
    if (m_confirm) {
        m_confirm->setVisible(mode != EntryMode::View);
        m_confirm->setText(mode == EntryMode::Edit && !m_editCaption.isEmpty() ? m_editCaption : m_confirmCaption);
    }
    modeChanged();
}

QString TEntryForm::fieldText(const QWidget *field)
{
    if (auto *e = qobject_cast<const QLineEdit *>(field))
        return Text::trim(e->text());
    if (auto *c = qobject_cast<const QComboBox *>(field))
        return Text::trim(c->currentText());
    if (auto *t = qobject_cast<const QPlainTextEdit *>(field))
        return Text::trim(t->toPlainText());
    if (auto *t = qobject_cast<const QTextEdit *>(field))
        return Text::trim(t->toPlainText());
    return {};
}

bool TEntryForm::require(bool ok, QWidget *field, const QString &message)
{
    if (ok)
        return true;
    Msg::info(message, field ? field->window() : nullptr);
    if (field) {
        revealField(field);
        field->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool TEntryForm::requireText(QWidget *field, const QString &message)
{
    return require(!fieldText(field).isEmpty(), field, message);
}

// ---------------------------------------------------------------------------

namespace {
int g_beeps = 0;

class NumberKeyFilter : public QObject
{
public:
    NumberKeyFilter(QObject *parent, NumberKeys::Extras extras) : QObject(parent), m_extras(extras) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            const QString t = k->text();
            // Keys that type nothing (arrows, Home, shortcuts) are not typing.
            if (t.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            // Nor are the editing keys whose text is a control character (Tab, Enter,
            // Esc, and Delete, which X11 reports as 0x7f): the field handles them.
            if (t.size() == 1 && (t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7f) && t.at(0) != QLatin1Char('\b'))
                return false;
            for (QChar c : t)
                if (!NumberKeys::accepts(c, m_extras))
                    return refuse();
            return false;
        }
        if (e->type() == QEvent::InputMethod) {
            // Text from an input method (full-width digits, for instance) is checked the same way.
            auto *im = static_cast<QInputMethodEvent *>(e);
            for (QChar c : im->commitString())
                if (!NumberKeys::accepts(c, m_extras)) {
                    QInputMethodEvent none;
                    QCoreApplication::sendEvent(watched, &none);
                    return refuse();
                }
        }
        return false;
    }

private:
    bool refuse()
    {
        ++g_beeps;
        QApplication::beep();
        return true;
    }
    NumberKeys::Extras m_extras;
};
}

namespace NumberKeys {
bool accepts(QChar c, Extras extras)
{
    if (Text::isDigit(c) || c == QLatin1Char('\b'))
        return true;
    if (c == QLatin1Char('.') && extras.testFlag(Point))
        return true;
    if (c == QLatin1Char('-') && extras.testFlag(Minus))
        return true;
    return false;
}

void install(QLineEdit *edit, Extras extras) { edit->installEventFilter(new NumberKeyFilter(edit, extras)); }

int beeps() { return g_beeps; }
}

namespace {
// Puts a dialog over the window it was opened from the first time it is
// shown, unless its own code placed it: only then is its size known, its
// layout complete (a dialog is often framed in a base constructor, before its
// fields exist) and its caller where the operator sees it.
class PlaceOnFirstShow : public QObject
{
public:
    explicit PlaceOnFirstShow(QDialog *dialog) : QObject(dialog) { setObjectName(name()); }
    // Found by its name: without a meta-object of its own, findChild of this
    // type would take any child object for one.
    static QString name() { return QStringLiteral("placeOnFirstShow"); }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Show && watched == parent()) {
            auto *dialog = static_cast<QDialog *>(parent());
            // A dialog that put itself somewhere (beside another window, say) stays there.
            if (!dialog->testAttribute(Qt::WA_Moved))
                placeOver(dialog, dialog->parentWidget());
            dialog->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
}

void setDialogFrame(QDialog *dialog, const QSize &size)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        if (size.isValid())
            dialog->resize(size.boundedTo(s->availableGeometry().size()));
        else if (dialog->layout())
            dialog->adjustSize();
        // Without a layout yet the dialog keeps no size of its own: showing it
        // sizes it to its finished layout.
    }
    if (!dialog->findChild<QObject *>(PlaceOnFirstShow::name(), Qt::FindDirectChildrenOnly))
        dialog->installEventFilter(new PlaceOnFirstShow(dialog));
}
