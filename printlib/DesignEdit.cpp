// The designer's editing of the items on its page: tools, selection, moving
// and resizing by mouse and keys, alignment, spacing and stacking order.
#include "Designer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>

#include <algorithm>
#include <climits>

namespace qvprint {

namespace {

// Compares for equality, so a further modifier or a second held button makes it false. It reads
// the held buttons, which on a release no longer include the one let go; it therefore suits
// presses and moves only.
bool shiftWithLeft(const QMouseEvent *e)
{
    return e->modifiers() == Qt::ShiftModifier && e->buttons() == Qt::LeftButton;
}

// Zones 1 to 8 are the resize grips; any other value means the press is not on a grip.
bool isGrip(int zone)
{
    return zone >= 1 && zone <= 8;
}

bool leftAlone(const QMouseEvent *e)
{
    return e->modifiers() == Qt::NoModifier && e->buttons() == Qt::LeftButton;
}

// Gives an empty string for 0, so itemMouseMove can put it before its text whether or not a tool
// is armed.
QString toolName(int tool)
{
    switch (tool) {
    case itText: return QStringLiteral("文字");
    case itGrid: return QStringLiteral("表格");
    case itBarCode: return QStringLiteral("条码");
    default: return QString();
    }
}

QString mmText(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

// Returns a copy, so callers can change Selection while they walk the result. Null entries are
// left out, which DeleteSelection relies on.
QList<TCustomTool *> TFrmDesignMain::selectedItems() const
{
    QList<TCustomTool *> list;
    for (int i = 0; i < m_page->Selection.Count(); ++i) {
        if (TCustomTool *item = m_page->Selection.Get(i))
            list << item;
    }
    return list;
}

// Creates nothing yet: the next release on the page calls CreateItemAt, which places the item and
// disarms the tool.
void TFrmDesignMain::ArmTool(int tool)
{
    m_armedTool = tool;
    m_panPrint->setCursor(Qt::PointingHandCursor);
    m_rzzt->setText(toolName(tool) + QStringLiteral("工具..."));
}

void TFrmDesignMain::remarkSelection()
{
    const QList<TCustomTool *> selected = selectedItems();
    // The mark depends on the count: when one of two selected items is dropped, the other changes
    // from ssMultiSelected to ssSelected. itemMouseDown chooses its action by this mark, so it
    // must be renewed after each change of the selection.
    const TSelectState state = selected.size() == 1 ? ssSelected : ssMultiSelected;
    for (int i = 0; i < m_page->Items.Count(); ++i) {
        TCustomTool *item = m_page->Items.Get(i);
        if (item)
            item->SetSelected(selected.contains(item) ? state : ssNone);
    }
}

void TFrmDesignMain::showCounts(bool withStatePrefix)
{
    const QString text = QStringLiteral("共有%1个项目,选定%2个项目").arg(m_page->Items.Count()).arg(m_page->Selection.Count());
    m_rzText->setText(withStatePrefix ? QStringLiteral("状态：") + text : text);
}

void TFrmDesignMain::SelectItem(TCustomTool *item)
{
    // The Contains test keeps an item from entering the selection twice, which would falsify the
    // count and the single-item test in ItemProperties.
    if (item && !m_page->Selection.Contains(item))
        m_page->Selection.Add(item);
    remarkSelection();
    showCounts(false);
}

void TFrmDesignMain::DeselectItem(TCustomTool *item)
{
    // A null item stands for the whole selection.
    if (item) {
        item->SetSelected(ssNone);
        m_page->Selection.Remove(item);
    } else {
        // The marks are cleared while Selection still holds the items, since selectedItems reads
        // them from there.
        for (TCustomTool *selected : selectedItems())
            selected->SetSelected(ssNone);
        m_page->Selection.Clear();
    }
    remarkSelection();
    showCounts(false);
}

void TFrmDesignMain::AddItem(TCustomTool *item)
{
    m_page->Items.Add(item);
    showCounts(true);
}

void TFrmDesignMain::DeleteItem(TCustomTool *item)
{
    if (item) {
        // The item leaves both lists before it is deleted, because remarkSelection then walks
        // Items and reads each pointer in it.
        m_page->Selection.Remove(item);
        m_page->Items.Remove(item);
        delete item;
        remarkSelection();
    } else {
        // A null item empties the page, so a caller that means a single item must not pass null.
        m_page->FreeItems();
    }
    m_modified = true;
    showCounts(true);
}

// Needed once for each item on the page, whether drawn by CreateItemAt or read by LoadLayout;
// without it the item's mouse signals reach none of the handlers here.
void TFrmDesignMain::wireItem(TCustomTool *item)
{
    connect(item, &TCustomTool::ItemMouseDown, this, &TFrmDesignMain::itemMouseDown);
    connect(item, &TCustomTool::ItemMouseMove, this, &TFrmDesignMain::itemMouseMove);
    connect(item, &TCustomTool::ItemMouseUp, this, &TFrmDesignMain::itemMouseUp);
    connect(item, &TCustomTool::ItemDblClick, this, [this](TCustomTool *) { ItemProperties(); });
}

// Returns null and changes nothing when no item tool is armed. A width or height of 0, as a plain
// click gives, opens the property dialog; a drawn rectangle sets the size directly.
TCustomTool *TFrmDesignMain::CreateItemAt(int left, int top, int width, int height)
{
    TCustomTool *item = nullptr;
    switch (m_armedTool) {
    case itText: {
        auto *text = new TptText(m_panPrint);
        text->SetCaption(QStringLiteral("文字abc"));
        item = text;
        break;
    }
    case itGrid: {
        auto *grid = new TptGrid(m_panPrint);
        grid->SetShowBorder(false);
        item = grid;
        break;
    }
    case itBarCode: {
        auto *bar = new TptBarCode(m_panPrint);
        bar->SetCaption(QStringLiteral("01234567"));
        item = bar;
        break;
    }
    default: return nullptr;
    }
    wireItem(item);
    item->move(left, top);
    item->show();
    // Added to Items before it is selected, because remarkSelection marks only what Items holds.
    // Clearing the old selection first leaves one selected item, which ItemProperties requires.
    AddItem(item);
    DeselectItem();
    SelectItem(item);
    // Holds for a text placed by a click; a drawn rectangle replaces this height further down.
    if (m_armedTool == itText)
        item->SetBounds(item->Left(), item->Top(), item->Width(), 38);
    m_modified = true;
    // Disarmed before the property dialog, so that nothing in it can place
    // a second item.
    m_armedTool = 0;
    m_panPrint->unsetCursor();
    m_rzzt->setText(QStringLiteral("就绪..."));
    if (width <= 0 || height <= 0)
        ItemProperties();
    else
        item->SetBounds(item->Left(), item->Top(), width, height);
    return item;
}

// ---- Mouse on the page ---------------------------------------------------

void TFrmDesignMain::pageMousePress(QMouseEvent *event)
{
    // A press without Shift starts a new selection; Shift keeps the present one, so the band adds
    // to it.
    if (!shiftWithLeft(event))
        DeselectItem();
    if (leftAlone(event) || shiftWithLeft(event)) {
        // The band is started with a tool armed as well, since its rectangle then becomes the
        // place and size of the new item.
        m_bandActive = true;
        m_bandStart = m_bandEnd = event->position().toPoint();
        // The band's parent is the work area, so the page's own position is added: point (10, 10)
        // on a page at (21, 23) is drawn at (31, 33).
        m_band->setGeometry(QRect(m_bandStart + m_panPrint->pos(), QSize(0, 0)));
        m_band->show();
    }
}

void TFrmDesignMain::pageMouseMove(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A scale of zero or less would spoil the division below. At scale 2 and 4 pixels per
    // millimetre, x = 80 is shown as 10.00.
    const double scale = m_page->Scale > 0 ? m_page->Scale : 1.0;
    m_rzCursor->setText(QStringLiteral("光标位置:(") + mmText(p.x() / scale / m_pixelsPerMmX) + QLatin1Char(',') +
                        mmText(p.y() / scale / m_pixelsPerMmY) + QLatin1Char(')'));
    if (m_bandActive && (leftAlone(event) || shiftWithLeft(event))) {
        m_bandEnd = p;
        m_band->setGeometry(QRect(m_bandStart, m_bandEnd).normalized().translated(m_panPrint->pos()));
    }
}

void TFrmDesignMain::pageMouseRelease(QMouseEvent *event)
{
    if (m_bandActive) {
        m_band->hide();
        m_bandActive = false;
        const QPoint a = m_bandStart, b = m_bandEnd;
        // Ordered so that a drag in any direction works: from (50, 60) to (10, 20) gives the
        // corner (10, 20) and a size of 40 x 40.
        m_bandStart = QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y()));
        m_bandEnd = QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y()));
        if (m_armedTool == 0) {
            // The size is the plain difference of the corners, so a click gives 0 x 0, which
            // counts as empty. A QRect made from the two points would be 1 x 1 and would select
            // the item under it.
            const QRect band(m_bandStart, QSize(m_bandEnd.x() - m_bandStart.x(), m_bandEnd.y() - m_bandStart.y()));
            for (int i = 0; i < m_page->Items.Count(); ++i) {
                TCustomTool *item = m_page->Items.Get(i);
                // A band without width or height selects nothing.
                if (item && !band.isEmpty() && band.intersects(item->geometry()))
                    SelectItem(item);
            }
        }
    }
    const QPoint at = event->position().toPoint();
    if (m_armedTool != 0)
        CreateItemAt(m_bandStart.x(), m_bandStart.y(), m_bandEnd.x() - m_bandStart.x(), m_bandEnd.y() - m_bandStart.y());
    if (event->button() == Qt::RightButton)
        m_pmView->popup(m_panPrint->mapToGlobal(at));
}

// ---- Mouse on an item ----------------------------------------------------

void TFrmDesignMain::itemMouseDown(TCustomTool *item, QMouseEvent *event)
{
    // Kept for itemMouseUp, which compares it with the final geometry to tell a click from a
    // change.
    m_pressGeometry = item->geometry();
    switch (item->Selected()) {
    case ssNone:
        if (shiftWithLeft(event)) {
            SelectItem(item);
        } else {
            DeselectItem();
            SelectItem(item);
        }
        break;
    case ssMultiSelected:
        if (shiftWithLeft(event)) {
            DeselectItem(item);
        } else if (leftAlone(event) && isGrip(item->ZoneAt(event->position().toPoint().x(),
                                                           event->position().toPoint().y()))) {
            // A press on one of its grips resizes this item alone: it
            // becomes the sole selection first, so its own rules see a
            // resize zone instead of a group move.
            DeselectItem();
            SelectItem(item);
        } else if (leftAlone(event)) {
            // The item stays marked as one of several for its own press, so
            // it takes the press as the start of a move wherever it lies;
            // the first move then lets it move itself.
            m_groupDrag = true;
            m_dragItem = item;
            m_dragAnchor = item->pos();
        }
        break;
    // The selection already is what the press asks for.
    case ssSelected: break;
    }
}

// Moves the other selected items by the step the dragged one has made since the last call. With
// the anchor at (100, 50) and the item now at (103, 50), they go 3 to the right.
void TFrmDesignMain::followDrag(TCustomTool *item)
{
    const QPoint delta = item->pos() - m_dragAnchor;
    if (!delta.isNull()) {
        for (TCustomTool *other : selectedItems()) {
            if (other != item && other->Selected() == ssMultiSelected)
                other->move(other->pos() + delta);
        }
    }
    // The anchor moves along, so the next call applies only the new step and not the whole
    // distance again.
    m_dragAnchor = item->pos();
}

void TFrmDesignMain::itemMouseMove(TCustomTool *item, QMouseEvent *event)
{
    if (m_groupDrag && item == m_dragItem) {
        // From here on the dragged item is marked ssSelected while the others stay
        // ssMultiSelected, the mark followDrag looks for. Calling remarkSelection during the drag
        // would undo this difference.
        if (item->Selected() == ssMultiSelected)
            item->SetSelected(ssSelected);
        followDrag(item);
    }
    const QPoint p = event->position().toPoint();
    const double scale = m_page->Scale > 0 ? m_page->Scale : 1.0;
    // The event's position counts from the item's corner, so Left and Top are added to get the
    // position on the page.
    m_rzCursor->setText(QStringLiteral("当前位置:(") + mmText((p.x() + item->Left()) / scale / m_pixelsPerMmX) +
                        QLatin1Char(',') + mmText((p.y() + item->Top()) / scale / m_pixelsPerMmY) + QLatin1Char(')'));
    m_rzzt->setText(toolName(m_armedTool) + QStringLiteral("左边距:") + QString::number(item->Left()));
}

void TFrmDesignMain::itemMouseUp(TCustomTool *item, QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    if (m_groupDrag) {
        // The others end at the dragged item's final delta, including its
        // last step.
        if (item == m_dragItem)
            followDrag(item);
        m_groupDrag = false;
        m_dragItem = nullptr;
        // The dragged item gets its group mark back, which the first move had taken from it.
        item->SetSelected(ssMultiSelected);
        remarkSelection();
    }
    // The pressed item stands for the whole group, since the others move by the same distance.
    if (item->geometry() != m_pressGeometry)
        m_modified = true;
}

// ---- Keys ----------------------------------------------------------------

bool TFrmDesignMain::keyPreview(QKeyEvent *event)
{
    // Drops the keypad flag, so that an arrow key that carries it still compares equal to plain
    // Shift or Ctrl.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (mods == Qt::ShiftModifier || mods == Qt::ControlModifier) {
        // Left to the focused control. This also means that Delete with only Shift or only Ctrl
        // held removes nothing.
        if (!arrow)
            return false;
        // Shift changes the size and Ctrl the position, one pixel for each key press. Width and
        // height stop at 1.
        const bool resize = mods == Qt::ShiftModifier;
        for (TCustomTool *item : selectedItems()) {
            int l = item->Left(), t = item->Top(), w = item->Width(), h = item->Height();
            switch (key) {
            case Qt::Key_Left:
                if (resize) {
                    if (w > 1)
                        --w;
                } else {
                    --l;
                }
                break;
            case Qt::Key_Up:
                if (resize) {
                    if (h > 1)
                        --h;
                } else {
                    --t;
                }
                break;
            case Qt::Key_Right: resize ? ++w : ++l; break;
            case Qt::Key_Down: resize ? ++h : ++t; break;
            default: break;
            }
            item->SetBounds(l, t, w, h);
            m_modified = true;
        }
        // The arrow is consumed even when nothing is selected.
        return true;
    }
    if (key == Qt::Key_Delete) {
        DeleteSelection();
        return true;
    }
    return false;
}

void TFrmDesignMain::DeleteSelection()
{
    // Works on a copy, because both calls in the loop change Selection. The copy holds no null, so
    // DeleteItem cannot take its branch that empties the page.
    const QList<TCustomTool *> selected = selectedItems();
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        DeselectItem(*it);
        DeleteItem(*it);
    }
}

// ---- Alignment, sizes and spacing ----------------------------------------

void TFrmDesignMain::alignEdges(bool vertical, bool farEdge)
{
    const QList<TCustomTool *> items = selectedItems();
    if (items.isEmpty())
        return;
    auto start = [vertical](const TCustomTool *i) { return vertical ? i->Top() : i->Left(); };
    auto extent = [vertical](const TCustomTool *i) { return vertical ? i->Height() : i->Width(); };
    // Starts at the opposite extreme, so the first item sets the target. For ends at 100 and 140
    // and widths of 30 and 50, the far target is 140 and the items start at 110 and 90.
    int target = farEdge ? INT_MIN : INT_MAX;
    for (const TCustomTool *i : items)
        target = farEdge ? qMax(target, start(i) + extent(i)) : qMin(target, start(i));
    for (TCustomTool *i : items) {
        // The far edges meet: each item ends where the furthest one ends.
        const int at = farEdge ? target - extent(i) : target;
        if (vertical)
            i->move(i->Left(), at);
        else
            i->move(at, i->Top());
    }
    m_modified = true;
}

void TFrmDesignMain::AlignTops() { alignEdges(true, false); }
void TFrmDesignMain::AlignBottoms() { alignEdges(true, true); }
void TFrmDesignMain::AlignLefts() { alignEdges(false, false); }
void TFrmDesignMain::AlignRights() { alignEdges(false, true); }

void TFrmDesignMain::sameSize(bool width)
{
    const QList<TCustomTool *> items = selectedItems();
    if (items.isEmpty())
        return;
    // The first item in the selection's order is the model, not the largest or the leftmost; it
    // keeps its own size.
    const TCustomTool *first = items.first();
    for (TCustomTool *i : items.mid(1)) {
        if (width)
            i->SetBounds(i->Left(), i->Top(), first->Width(), i->Height());
        else
            i->SetBounds(i->Left(), i->Top(), i->Width(), first->Height());
    }
    m_modified = true;
}

void TFrmDesignMain::SameWidth() { sameSize(true); }
void TFrmDesignMain::SameHeight() { sameSize(false); }

void TFrmDesignMain::space(bool vertical)
{
    const QList<TCustomTool *> items = selectedItems();
    if (items.size() < 2)
        return;
    auto start = [vertical](const TCustomTool *i) { return vertical ? i->Top() : i->Left(); };
    auto extent = [vertical](const TCustomTool *i) { return vertical ? i->Height() : i->Width(); };
    int from = INT_MAX, to = INT_MIN;
    long long total = 0;
    for (const TCustomTool *i : items) {
        from = qMin(from, start(i));
        to = qMax(to, start(i) + extent(i));
        total += extent(i);
    }
    // The free room is shared equally. Extents of 20, 30 and 10 between 0 and 100 leave 40, so the
    // gap is 20 and the items start at 0, 40 and 90. If the items overlap, the gap can be
    // negative. A remainder of the division stays at the far end.
    const int gap = int((to - from - total) / (items.size() - 1));
    int at = from;
    // Places the items in the selection's order, which need not be their order on the page.
    for (TCustomTool *i : items) {
        if (vertical)
            i->move(i->Left(), at);
        else
            i->move(at, i->Top());
        at += extent(i) + gap;
    }
    m_modified = true;
}

void TFrmDesignMain::SpaceVertically() { space(true); }
void TFrmDesignMain::SpaceHorizontally() { space(false); }

// ---- Stacking order ------------------------------------------------------

void TFrmDesignMain::sortItemsByOrder()
{
    QList<TCustomTool *> items;
    for (int i = 0; i < m_page->Items.Count(); ++i)
        items << m_page->Items.Get(i);
    // The sort is stable, so items with equal orders keep their present sequence.
    std::stable_sort(items.begin(), items.end(),
                     [](const TCustomTool *a, const TCustomTool *b) { return a->Order() < b->Order(); });
    m_page->Items.Clear();
    for (TCustomTool *item : items)
        m_page->Items.Add(item);
}

void TFrmDesignMain::restack(bool front)
{
    const QList<TCustomTool *> selected = selectedItems();
    if (selected.isEmpty())
        return;
    // Starts at 0, so an item brought forward gets at least 1 and one sent back at most -1.
    int n = 0;
    for (int i = 0; i < m_page->Items.Count(); ++i) {
        const int order = m_page->Items.Get(i)->Order();
        n = front ? qMax(n, order) : qMin(n, order);
    }
    // With a highest order of 5, two items brought forward get 6 and 7, so the one later in the
    // selection lies on top. When sent back, the later one lies lowest. The widget's place and the
    // order number change together.
    for (TCustomTool *item : selected) {
        if (front) {
            item->raise();
            item->SetOrder(++n);
        } else {
            item->lower();
            item->SetOrder(--n);
        }
    }
    // The page draws its items in list order; the list follows the new
    // stacking at once, so a preview before saving shows it too.
    sortItemsByOrder();
    m_modified = true;
}

void TFrmDesignMain::BringForward() { restack(true); }
void TFrmDesignMain::SendBackward() { restack(false); }

// ---- Events --------------------------------------------------------------

bool TFrmDesignMain::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (watched == m_panPrint) {
            switch (event->type()) {
            // This object filters both the page panel and the application. The application's
            // filter runs first, and returning true stops the event there, so it is handled only
            // once.
            case QEvent::MouseButtonPress: pageMousePress(static_cast<QMouseEvent *>(event)); return true;
            case QEvent::MouseMove: pageMouseMove(static_cast<QMouseEvent *>(event)); return true;
            case QEvent::MouseButtonRelease: pageMouseRelease(static_cast<QMouseEvent *>(event)); return true;
            default: break;
            }
        } else if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
                   static_cast<QWidget *>(watched)->window() == this && isVisible()) {
            // Every key of the window comes here first.
            return keyPreview(static_cast<QKeyEvent *>(event));
        }
    } catch (const std::exception &e) {
        // Caught here because an exception must not pass through Qt's event loop.
        ShowPrintMessage(this, QString::fromLocal8Bit(e.what()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qvprint
