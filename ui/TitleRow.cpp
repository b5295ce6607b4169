/*
 * Stores a header's size hint and measures again only after a reason to. Signals from the header
 * and its model, and font or style events, clear the stored hint; the remaining inputs are
 * compared as a key when the hint is next asked for.
 */
#include "TitleRow.h"
#include <QAbstractItemModel>
#include <QEvent>
#include <QStyle>

TitleRow::TitleRow(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    connect(this, &QHeaderView::sectionCountChanged, this, &TitleRow::forget);
    connect(this, &QHeaderView::sortIndicatorChanged, this, &TitleRow::forget);
    // A section hidden or shown again passes through size 0; a hidden one
    // leaves the hint, and another may come into the sections it reads.
    connect(this, &QHeaderView::sectionResized, this, [this](int, int oldSize, int newSize) {
        if (oldSize == 0 || newSize == 0)
            forget();
    });
}

void TitleRow::setModel(QAbstractItemModel *model)
{
    // Only the connections made here are cut; QHeaderView has its own to the old model and drops
    // them itself.
    for (const QMetaObject::Connection &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    QHeaderView::setModel(model);
    forget();
    if (!model)
        return;
    const auto watch = [this, model](auto signal) { m_watch << connect(model, signal, this, &TitleRow::forget); };
    watch(&QAbstractItemModel::headerDataChanged);
    watch(&QAbstractItemModel::modelReset);
    watch(&QAbstractItemModel::layoutChanged);
    watch(&QAbstractItemModel::rowsInserted);
    watch(&QAbstractItemModel::rowsRemoved);
    watch(&QAbstractItemModel::rowsMoved);
    watch(&QAbstractItemModel::columnsInserted);
    watch(&QAbstractItemModel::columnsRemoved);
    watch(&QAbstractItemModel::columnsMoved);
}

void TitleRow::changeEvent(QEvent *event)
{
    // Cleared before the base class runs, so a hint asked for during its handling is measured
    // anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forget();
    QHeaderView::changeEvent(event);
}

TitleRow::Key TitleRow::keyNow() const
{
    return {count(), hiddenSectionCount(), int(defaultAlignment()), isSortIndicatorShown(), style(), iconSize()};
}

QSize TitleRow::sizeHint() const
{
    const Key now = keyNow();
    // An invalid size marks a forgotten hint, which is also the state before the first call.
    if (!m_hint.isValid() || now != m_key) {
        m_hint = QHeaderView::sizeHint();
        m_key = now;
    }
    return m_hint;
}
