#pragma once
#include <QHeaderView>
#include <QList>
#include <QMetaObject>

// A grid's title row (or row header) that works out its size hint again only
// when something the hint is made of changes: the model and its titles (with
// their fonts, icons, alignment and size hints), the number of sections, the
// hidden ones, the sort indicator, the row's own font and style. Qt's header
// forgets its hint whenever a section is resized, and a grid with a stretched
// column has it resized on every pass of its window's layout; each time,
// every title's text was laid out again (a fifth of the work of opening the
// payment window).
class TitleRow : public QHeaderView
{
public:
    explicit TitleRow(Qt::Orientation orientation, QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // What the hint depends on beyond the signals watched, looked at on each
    // call: a section hidden in a header with stretched sections, say, sends
    // no signal at all.
    struct Key
    {
        int sections = -1, hidden = -1, alignment = 0;
        bool sortShown = false;
        const void *style = nullptr;
        QSize iconSize;
        bool operator==(const Key &) const = default;
    };
    Key keyNow() const;
    void forget() { m_hint = QSize(); }

    QList<QMetaObject::Connection> m_watch;
    mutable Key m_key;
    mutable QSize m_hint;
};
