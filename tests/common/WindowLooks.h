#pragma once
// What a person sees of a window, measured: where it opens, what of its
// texts is cut, and which of its inputs would still take a change.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace looks {

// A short name for a widget in a failure message: its class and object name,
// or the text of the label before it.
inline QString nameOf(const QWidget *w)
{
    QString n = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        n += QLatin1Char('#') + w->objectName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        n += QLatin1Char('"') + b->text() + QLatin1Char('"');
    return n;
}

// True when the window lies over its caller: its centre within the caller's window.
inline bool opensOver(const QWidget *window, const QWidget *caller)
{
    const QRect c = caller->window()->frameGeometry();
    return c.contains(window->frameGeometry().center());
}

// The inputs of a window that would still take a typed or chosen change:
// enabled, visible and not read-only.
inline QStringList editableInputs(const QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // A combo's or a spin box's own edit is judged with its owner.
            if (!e->isReadOnly() && !qobject_cast<QComboBox *>(e->parentWidget())
                && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                out << nameOf(e);
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
            if (!t->isReadOnly())
                out << nameOf(t);
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            if (!t->isReadOnly())
                out << nameOf(t);
        } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
            if (!s->isReadOnly())
                out << nameOf(s);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            out << nameOf(c) + QLatin1Char('=') + c->currentText();
        } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
            if (v->editTriggers() != QAbstractItemView::NoEditTriggers)
                out << nameOf(v);
        }
    }
    return out;
}

// The buttons a window still offers (visible and enabled), by their text.
inline QStringList offeredButtons(const QWidget *window)
{
    QStringList out;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(window) && b->isEnabled() && !b->text().isEmpty())
            out << b->text();
    return out;
}

// The texts of a table whose column is narrower than the text it shows, as
// "title: text"; titles count with room for the sort indicator.
inline QStringList cutCells(const QTableView *view)
{
    QStringList out;
    const QHeaderView *h = view->horizontalHeader();
    const QAbstractItemModel *m = view->model();
    const QFontMetrics fm(view->font());
    // A cell keeps the style's focus frame and text margins on either side.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        const int width = h->sectionSize(c);
        const QString title = m->headerData(c, Qt::Horizontal).toString();
        // A title keeps the header's margins, and room for the sort indicator when one is shown.
        const int headerMargin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int mark = h->isSortIndicatorShown() ? h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + headerMargin : 0;
        if (h->fontMetrics().horizontalAdvance(title) + 2 * headerMargin + mark > width)
            out << title + QStringLiteral(": (title)");
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString text = m->index(r, c).data().toString();
            if (fm.horizontalAdvance(text) + margin > width) {
                out << title + QStringLiteral(": ") + text;
                break;
            }
        }
    }
    return out;
}

// The labels and one-line edits whose text is wider than the room they have.
inline QStringList cutTexts(const QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || l->text().contains(QLatin1Char('\n')))
                continue;
            const int need = l->fontMetrics().horizontalAdvance(l->text());
            if (need > l->contentsRect().width())
                out << QStringLiteral("label ") + l->text();
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (qobject_cast<QComboBox *>(e->parentWidget()) || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                continue;
            // A line edit keeps its frame and two pixels on either side of the text.
            const int room = e->width() - (e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0) - 4;
            if (e->fontMetrics().horizontalAdvance(e->text()) > room)
                out << nameOf(e) + QLatin1Char(' ') + e->text();
        }
    }
    return out;
}

} // namespace looks
