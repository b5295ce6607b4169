/*
 * Builds the common pieces of several dialogs. A dialog creates its fields here, hands its form
 * over to be laid out above the button row, and connects the returned buttons itself; its typed
 * texts are checked when it is confirmed.
 */
#include "LifeDialog.h"
#include "core/Messages.h"
#include "core/Text.h"
#include "ui/EntryDialog.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace LifeDialog {

QLineEdit *shownField(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    // Tab skips the field, but a click still focuses it, so its text can be selected and copied.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QToolButton *pickerButton(const QString &hint, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    return b;
}

Buttons finish(QDialog *dialog, QLayout *form)
{
    Buttons b{new QPushButton(QStringLiteral("确定"), dialog), new QPushButton(QStringLiteral("取消"), dialog)};
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b.ok);
    buttons->addWidget(b.cancel);
    // The layout installs itself on the dialog, so the dialog must not have a layout already.
    auto *main = new QVBoxLayout(dialog);
    main->addLayout(form);
    main->addLayout(buttons);
    setDialogFrame(dialog);
    return b;
}

bool typedTextsFit(QWidget *dialog, const QList<TypedText> &texts)
{
    for (const TypedText &t : texts) {
        const QString problem = Text::typedTextProblem(t.label, t.text);
        if (!problem.isEmpty()) {
            Msg::info(problem, dialog);
            t.field->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace LifeDialog
