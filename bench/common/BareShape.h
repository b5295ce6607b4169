#pragma once
// A bare Qt window of a program window's shape, for the limit of a window
// whose opening is more than its grid (a toolbar, a search line of labels,
// combos and date edits, a result bar): the same kinds of Qt widgets, with the
// same texts, items and places, and bare table views of the same columns,
// titles and rows, without any of the program's own code.
//
// The shape is read off the program's window in a process of its own (this
// benchmark started again with --shape), so that reading it warms nothing of
// the window in the process that measures it. The bare window is flat: every
// widget sits on the window itself where the program's window shows it; the
// program's containers and layouts, and widgets of its own kinds, are left
// out, which can only make the bare window cheaper.
#include "BenchKit.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <limits>

namespace bench {

// ---- reading a window's shape (in the process started for it) ----

inline QJsonArray rowsOf(const QAbstractItemModel *m, int rows)
{
    QJsonArray out;
    for (int r = 0; r < std::min(rows, m->rowCount()); ++r) {
        QJsonArray row;
        for (int c = 0; c < m->columnCount(); ++c)
            row.append(m->index(r, c).data(Qt::DisplayRole).toString());
        out.append(row);
    }
    return out;
}

inline QJsonArray textList(int n, const std::function<QString(int)> &text)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(text(i));
    return out;
}

// Each shown widget of a kind the bare window makes, with its place on the window.
inline void readShape(QWidget *top, QWidget *w, QJsonArray &out)
{
    for (QObject *o : w->children()) {
        auto *c = qobject_cast<QWidget *>(o);
        if (!c || !c->isVisible())
            continue;
        const QRect g(c->mapTo(top, QPoint(0, 0)), c->size());
        QJsonObject item{{QStringLiteral("x"), g.x()}, {QStringLiteral("y"), g.y()},
                         {QStringLiteral("w"), g.width()}, {QStringLiteral("h"), g.height()}};
        bool leaf = true;
        if (auto *v = qobject_cast<QTableView *>(c)) {
            const QAbstractItemModel *m = v->model();
            QJsonArray titles, widths;
            for (int col = 0; m && col < m->columnCount(); ++col) {
                titles.append(m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
                widths.append(v->columnWidth(col));
            }
            item[QStringLiteral("kind")] = QStringLiteral("table");
            item[QStringLiteral("rows")] = m ? m->rowCount() : 0;
            item[QStringLiteral("titles")] = titles;
            item[QStringLiteral("widths")] = widths;
            item[QStringLiteral("sample")] = m ? rowsOf(m, 64) : QJsonArray();
            item[QStringLiteral("rowHeight")] = v->verticalHeader()->defaultSectionSize();
        } else if (auto *l = qobject_cast<QLabel *>(c)) {
            item[QStringLiteral("kind")] = QStringLiteral("label");
            item[QStringLiteral("text")] = l->text();
        } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
            item[QStringLiteral("kind")] = QStringLiteral("combo");
            item[QStringLiteral("items")] = textList(cb->count(), [cb](int i) { return cb->itemText(i); });
            item[QStringLiteral("current")] = cb->currentIndex();
            item[QStringLiteral("editable")] = cb->isEditable();
        } else if (auto *d = qobject_cast<QDateTimeEdit *>(c)) {
            item[QStringLiteral("kind")] = QStringLiteral("date");
            item[QStringLiteral("text")] = d->dateTime().toString(Qt::ISODate);
            item[QStringLiteral("format")] = d->displayFormat();
            item[QStringLiteral("popup")] = d->calendarPopup();
        } else if (auto *e = qobject_cast<QLineEdit *>(c)) {
            item[QStringLiteral("kind")] = QStringLiteral("line");
            item[QStringLiteral("text")] = e->text();
        } else if (qobject_cast<QSpinBox *>(c) || qobject_cast<QDoubleSpinBox *>(c)) {
            const auto *ds = qobject_cast<QDoubleSpinBox *>(c);
            item[QStringLiteral("kind")] = QStringLiteral("spin");
            item[QStringLiteral("value")] = ds ? ds->value() : qobject_cast<QSpinBox *>(c)->value();
            item[QStringLiteral("decimals")] = ds ? ds->decimals() : 0;
        } else if (auto *t = qobject_cast<QTextEdit *>(c)) {
            item[QStringLiteral("kind")] = QStringLiteral("text");
            item[QStringLiteral("text")] = t->toHtml();
        } else if (auto *pt = qobject_cast<QPlainTextEdit *>(c)) {
            item[QStringLiteral("kind")] = QStringLiteral("plain");
            item[QStringLiteral("text")] = pt->toPlainText();
        } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
            item[QStringLiteral("kind")] = qobject_cast<QCheckBox *>(c)      ? QStringLiteral("check")
                                           : qobject_cast<QRadioButton *>(c) ? QStringLiteral("radio")
                                           : qobject_cast<QToolButton *>(c)  ? QStringLiteral("tool")
                                                                             : QStringLiteral("push");
            item[QStringLiteral("text")] = b->text();
            item[QStringLiteral("checked")] = b->isChecked();
        } else if (auto *tb = qobject_cast<QTabBar *>(c)) {
            item[QStringLiteral("kind")] = QStringLiteral("tabs");
            item[QStringLiteral("items")] = textList(tb->count(), [tb](int i) { return tb->tabText(i); });
        } else if (auto *gb = qobject_cast<QGroupBox *>(c)) {
            item[QStringLiteral("kind")] = QStringLiteral("group");
            item[QStringLiteral("text")] = gb->title();
            leaf = false;
        } else {
            leaf = false; // a container, a tool bar or a widget of the program's own: what it holds
        }
        // A widget drawn in a face or size of its own (a bold title, a large
        // sum) is drawn in it in the bare window too.
        if (c->font() != QApplication::font(c))
            item[QStringLiteral("font")] = c->font().toString();
        if (item.contains(QStringLiteral("kind")))
            out.append(item);
        if (!leaf)
            readShape(top, c, out);
    }
}

// In the process started by shapeOf(): when this run was asked for a
// window's shape, opens the benchmark's database in `folder`, builds and
// shows the window `open` gives for the figure, writes its shape and returns
// true (the caller then ends).
inline bool answerShape(int argc, char **argv, const std::function<QWidget *(const QString &figure)> &open)
{
    if (argc < 5 || std::strcmp(argv[1], "--shape") != 0)
        return false;
    const QString figure = QString::fromUtf8(argv[2]), folder = QString::fromUtf8(argv[3]),
                  out = QString::fromUtf8(argv[4]);
    AppPaths::setProgramDir(folder);
    registerAllWindows();
    Msg::setInterceptor([](const Msg::Box &) { return QMessageBox::Ok; });
    QJsonArray items;
    if (ArdvaleApplication::guarded([] { DM.connect(); })) {
        if (QWidget *w = open(figure)) {
            readShape(w, w, items);
            QJsonObject shape{{QStringLiteral("w"), w->width()}, {QStringLiteral("h"), w->height()},
                              {QStringLiteral("items"), items}};
            QFile f(out);
            if (f.open(QIODevice::WriteOnly))
                f.write(QJsonDocument(shape).toJson(QJsonDocument::Compact));
        }
    }
    return true;
}

// The shape of the window a figure opens, read in a process of its own on
// the database in `folder` (which this process has committed).
inline QJsonObject shapeOf(const char *figure, const QString &folder)
{
    const QString out = QDir(folder).filePath(QStringLiteral("shape.json"));
    QFile::remove(out);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--shape"), QString::fromUtf8(figure), folder, out});
    p.waitForFinished(120000);
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no shape was read for %s\n", figure);
        return {};
    }
    return QJsonDocument::fromJson(f.readAll()).object();
}

// ---- the bare window of a shape ----

inline QList<QStringList> sampleOf(const QJsonArray &rows)
{
    QList<QStringList> out;
    for (const QJsonValue &r : rows) {
        QStringList row;
        for (const QJsonValue &c : r.toArray())
            row << c.toString();
        out << row;
    }
    return out;
}

inline QStringList textsOf(const QJsonArray &a)
{
    QStringList out;
    for (const QJsonValue &v : a)
        out << v.toString();
    return out;
}

inline void setWidths(QTableView *v, const QJsonObject &table)
{
    const QJsonArray widths = table.value(QStringLiteral("widths")).toArray();
    for (int c = 0; c < widths.size(); ++c)
        v->setColumnWidth(c, widths.at(c).toInt());
}

// The table with the most rows in a shape's items (the figure's own), or -1.
inline int mainIndex(const QJsonArray &items)
{
    int main = -1, most = -1;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject it = items.at(i).toObject();
        if (it.value(QStringLiteral("kind")).toString() == QStringLiteral("table") &&
            it.value(QStringLiteral("rows")).toInt() > most) {
            most = it.value(QStringLiteral("rows")).toInt();
            main = i;
        }
    }
    return main;
}

// A bare table view showing `rows` rows of a shape's table through `model`:
// its titles, first rows' texts and column widths.
inline void fillTable(QTableView *v, MinimalModel &model, const QJsonObject &table, int rows)
{
    const QStringList titles = textsOf(table.value(QStringLiteral("titles")).toArray());
    model.setTitles(titles);
    model.set(rows, sampleOf(table.value(QStringLiteral("sample")).toArray()), int(titles.size()));
    v->setModel(&model);
    setWidths(v, table);
}

// Builds the bare widgets of `shape` on `window`. The table with the most
// rows is the figure's own: it shows `rows` rows through `mainModel` and is
// returned (an empty view where the shape has no table); the others show
// their own rows through minimal models of their own.
inline QTableView *buildShape(const QJsonObject &shape, QWidget *window, int rows, MinimalModel &mainModel)
{
    const QJsonArray items = shape.value(QStringLiteral("items")).toArray();
    const int main = mainIndex(items);
    QTableView *mainView = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject it = items.at(i).toObject();
        const QString kind = it.value(QStringLiteral("kind")).toString();
        const QString text = it.value(QStringLiteral("text")).toString();
        QWidget *w = nullptr;
        if (kind == QStringLiteral("table")) {
            auto *v = new QTableView(window);
            v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            v->verticalHeader()->setDefaultSectionSize(it.value(QStringLiteral("rowHeight")).toInt());
            v->verticalHeader()->hide();
            if (i == main) {
                fillTable(v, mainModel, it, rows);
                mainView = v;
            } else {
                auto *m = new MinimalModel;
                m->setParent(v);
                fillTable(v, *m, it, it.value(QStringLiteral("rows")).toInt());
            }
            w = v;
        } else if (kind == QStringLiteral("label")) {
            w = new QLabel(text, window);
        } else if (kind == QStringLiteral("combo")) {
            auto *c = new QComboBox(window);
            c->setEditable(it.value(QStringLiteral("editable")).toBool());
            c->addItems(textsOf(it.value(QStringLiteral("items")).toArray()));
            c->setCurrentIndex(it.value(QStringLiteral("current")).toInt());
            w = c;
        } else if (kind == QStringLiteral("date")) {
            auto *d = new QDateEdit(QDateTime::fromString(text, Qt::ISODate).date(), window);
            d->setDisplayFormat(it.value(QStringLiteral("format")).toString());
            d->setCalendarPopup(it.value(QStringLiteral("popup")).toBool());
            w = d;
        } else if (kind == QStringLiteral("line")) {
            w = new QLineEdit(text, window);
        } else if (kind == QStringLiteral("spin")) {
            const int decimals = it.value(QStringLiteral("decimals")).toInt();
            if (decimals > 0) {
                auto *e = new QDoubleSpinBox(window);
                e->setDecimals(decimals);
                e->setRange(-1e12, 1e12);
                e->setValue(it.value(QStringLiteral("value")).toDouble());
                w = e;
            } else {
                auto *e = new QSpinBox(window);
                e->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                e->setValue(it.value(QStringLiteral("value")).toInt());
                w = e;
            }
        } else if (kind == QStringLiteral("text")) {
            auto *t = new QTextEdit(window);
            t->setHtml(text);
            w = t;
        } else if (kind == QStringLiteral("plain")) {
            w = new QPlainTextEdit(text, window);
        } else if (kind == QStringLiteral("check")) {
            auto *b = new QCheckBox(text, window);
            b->setChecked(it.value(QStringLiteral("checked")).toBool());
            w = b;
        } else if (kind == QStringLiteral("radio")) {
            auto *b = new QRadioButton(text, window);
            b->setChecked(it.value(QStringLiteral("checked")).toBool());
            w = b;
        } else if (kind == QStringLiteral("tool")) {
            auto *b = new QToolButton(window);
            b->setText(text);
            b->setAutoRaise(true);
            w = b;
        } else if (kind == QStringLiteral("push")) {
            w = new QPushButton(text, window);
        } else if (kind == QStringLiteral("tabs")) {
            auto *t = new QTabBar(window);
            for (const QString &s : textsOf(it.value(QStringLiteral("items")).toArray()))
                t->addTab(s);
            w = t;
        } else if (kind == QStringLiteral("group")) {
            w = new QGroupBox(text, window);
            w->lower();
        }
        if (w) {
            if (it.contains(QStringLiteral("font"))) {
                QFont f;
                f.fromString(it.value(QStringLiteral("font")).toString());
                w->setFont(f);
            }
            w->setGeometry(it.value(QStringLiteral("x")).toInt(), it.value(QStringLiteral("y")).toInt(),
                           it.value(QStringLiteral("w")).toInt(), it.value(QStringLiteral("h")).toInt());
        }
    }
    if (!mainView) {
        mainView = new QTableView(window);
        mainModel.set(rows, {}, 0);
        mainView->setModel(&mainModel);
    }
    return mainView;
}

// Opens `bare` as a bare window of `shape` whose own table shows `rows` rows
// of the window's texts, with its titles and column widths.
inline void openShaped(BareList &bare, int rows, const QJsonObject &shape)
{
    auto *window = new QWidget;
    window->resize(shape.value(QStringLiteral("w")).toInt(), shape.value(QStringLiteral("h")).toInt());
    bare.adopt(window, buildShape(shape, window, rows, bare.model()));
}

// Shows the bare window of `shape` before either side of a figure, with the
// window's rows, and closes it: Qt builds its kinds of widgets and draws its
// texts for the first time, and the memory a window's backing store takes
// (given back to the system when the first such window closes, then kept by
// the allocator once a second one has taken it) is in place, so that
// neither side's first run pays for them.
inline void warmShaped(BareList &bare, int rows, const QJsonObject &shape)
{
    for (int i = 0; i < 2; ++i) {
        openShaped(bare, rows, shape);
        bare.close();
    }
}

} // namespace bench
