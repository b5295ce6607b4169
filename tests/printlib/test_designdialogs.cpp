/*
 * Drives the layout designer's dialogs with clicks and keys on widgets found by object name, and
 * checks what reaches the page, its items and the layout store. Tests take their window from
 * designer(), which works on the host that init() opens and cleanup() closes. Dialogs are handled
 * in hooks such as PropertyDialogOpened, in runModal() or by a ModalScript. The handler has to be
 * in place before the click that opens the dialog, since the test goes on only after the dialog
 * has closed. Handlers fill local variables that are compared afterwards; storeLayouts() and
 * craftedFile() prepare layouts beforehand.
 */
#include "DesignerKit.h"
#include "ReceiptFixture.h"

#include "CvGrids.h"
#include "CvPrinter.h"
#include "Designer.h"
#include "LayoutStore.h"
#include "PageSetup.h"
#include "Preview.h"
#include "PixelsPerMm.h"
#include "PrintError.h"
#include "ToolProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlField>
#include <QTabWidget>

#include <limits>

using namespace qvprint;
using namespace printtest;

namespace {
// craftedFile() writes this name out again in its SQL and its item rows. Change one without the
// others and the crafted layout belongs to another module than the one the designer opens.
const QString kModule = QStringLiteral("收费");

// The answer to a question box: keeps its text and clicks the button.
std::function<void(QWidget *)> answerQuestion(QMessageBox::StandardButton button, QString *text)
{
    // The returned handler keeps a bare pointer to text, so the string has to outlive the modal
    // run; the callers pass locals of the test. A window that is no message box is closed at once,
    // so that its modal loop ends, and the marker left in text makes the later comparison of the
    // question fail.
    return [button, text](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            *text = QStringLiteral("<not a message box>");
            w->close();
            return;
        }
        *text = own(box->text());
        // Clicked last, because the click ends the box and its text has to be read before that.
        box->button(button)->click();
    };
}

// Types the whole path into the file dialog's name and accepts it.
void chooseFile(QWidget *w, const QString &path)
{
    // The cast is unchecked: w has to be a QFileDialog. The scripts see to that by pairing this
    // handler with ofType<QFileDialog>().
    auto *fd = static_cast<QFileDialog *>(w);
    // The name edit belongs to Qt's own file dialog. Where it is not found, only the directory is
    // set, hence the null check on the next step.
    fd->setDirectory(QFileInfo(path).absolutePath());
    if (auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    // Accepted from the event loop, after the calling handler has returned; with w as the context,
    // the call is dropped if the dialog is gone by then. The cast to QDialog is needed because
    // QFileDialog declares accept() protected, while it is public in QDialog; being virtual, it
    // still runs the file dialog's own version.
    QTimer::singleShot(0, w, [w] { static_cast<QDialog *>(w)->accept(); });
}

// Finds a layout by its exact name in a dialog's list. The result is null when the dialog has no
// such list or the name is not in it, which one test uses to ask whether a layout is still listed.
// Callers that dereference the result need a name they have stored before.
QListWidgetItem *entry(QWidget *dialog, const QString &text)
{
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("LstWay"));
    const auto found = list ? list->findItems(text, Qt::MatchExactly) : QList<QListWidgetItem *>();
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

// The designer's dialogs: page setup, the item properties, and opening,
// saving, deleting, exporting and importing layouts.
class TestDesignDialogs : public QObject {
    Q_OBJECT
    DesignerHost m_host;

    // Shortcuts to the host. The designer comes as a unique_ptr held by the test body, so the
    // window is destroyed before cleanup() closes the host.
    TPrintContext context() { return m_host.context(); }
    std::unique_ptr<TFrmDesignMain> designer() { return m_host.designer(); }
    void storeLayouts(const QStringList &names)
    {
        // One scene with a single text is saved again and again under the given names; the first
        // caption is overwritten in the loop. The holder widget is the text's parent and has to
        // live as long as the saving goes on.
        TPrintScene page(kModule);
        QWidget holder;
        auto *t = new TptText(&holder);
        t->SetCaption(QStringLiteral("标题"));
        page.Items.Add(t);
        for (const QString &n : names) {
            // The caption repeats the layout's name, so that a copy shows where it came from: the
            // layout imported as "C~1" still reads "C".
            t->SetCaption(n);
            m_host.store->SaveLayout(page, kModule, n, PixelsPerMmAtDpi(96, 96));
        }
    }
    // The module's layout names in a fixed order, so that tests can compare whole lists.
    QStringList stored() const
    {
        QStringList names = m_host.store->LayoutNames(kModule);
        // Sorts by character code, not by pinyin or strokes: "乙" (U+4E59) comes before "甲"
        // (U+7532), and Latin names come before Chinese ones. Expected lists have to be written in
        // this order.
        names.sort();
        return names;
    }

    // A layout file made by hand: one layout "大" of the module with the
    // given page and item count, and a caption of the given length.
    QString craftedFile(const QString &file, double pageWidth, int items, int captionLength)
    {
        // Returns the file's path, or an empty string when the database cannot be opened. The
        // result lies in the host's directory beside the store.
        const QString path = m_host.dir->filePath(file);
        {
            // A named connection of its own, apart from the default one. The block around it makes
            // db and the queries go out of scope before the connection is removed below.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crafted"));
            db.setDatabaseName(path);
            if (!db.open())
                return {};
            // The tables come from the same function the program offers for layout files, so that
            // the file has the right shape and differs in its values only.
            CreateLayoutTables(db);
            QSqlQuery q(db);
            // A hand-made file knows nothing of the store's length checks.
            q.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
            // One transaction for all rows. Without it SQLite would commit after each insert,
            // which is slow for the 20000 items of the progress test.
            db.transaction();
            q.exec(QStringLiteral("INSERT INTO qvpnt_way VALUES ('收费', '大')"));
            q.prepare(QStringLiteral("INSERT INTO qvpnt_scene VALUES ('收费', '大', 0, 1, ?, 297, 0, 0, 0, 0, 0)"));
            // Bound as a double rather than written into the statement, so that infinity can be
            // stored too. The height stays at 297, and so the width alone decides whether the page
            // is within bounds.
            q.addBindValue(pageWidth);
            q.exec();
            // Every other column at its type's zero; the caption as asked.
            QStringList cols;
            // Column names and types are read from the table itself, so the insert below fits the
            // table without a list of columns kept here.
            const QSqlRecord rec = db.record(QStringLiteral("qvpnt_item"));
            for (int i = 0; i < rec.count(); ++i)
                cols << rec.fieldName(i);
            QSqlQuery ins(db);
            QStringList marks;
            // Qt binds an empty text as NULL; the columns hold '' instead.
            for (int i = 0; i < cols.size(); ++i)
                marks << (rec.field(i).metaType().id() == QMetaType::QString ? QStringLiteral("coalesce(?, '')")
                                                                             : QStringLiteral("?"));
            // The placeholders stand in the order of cols, which lets the loop below bind by
            // position i. Both lists have to be built from the same record.
            ins.prepare(QStringLiteral("INSERT INTO qvpnt_item (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')));
            // Rows get v_index 0 to items - 1. Only row 0 carries the caption of the requested
            // length; the rest read "文字". With 3 items and a length of 256, a single caption is
            // too long and the other two are fine.
            for (int n = 0; n < items; ++n) {
                for (int i = 0; i < cols.size(); ++i) {
                    const QString c = cols.at(i);
                    // Starts from the type's zero, then the named columns replace it. An empty
                    // QString is bound as NULL, which coalesce in the statement turns into ''.
                    QVariant v = rec.field(i).metaType().id() == QMetaType::QString ? QVariant(QString()) : QVariant(0);
                    if (c == QLatin1String("v_module"))
                        v = QStringLiteral("收费");
                    else if (c == QLatin1String("v_name"))
                        v = QStringLiteral("大");
                    else if (c == QLatin1String("v_index"))
                        v = n;
                    else if (c == QLatin1String("v_itemtype"))
                        v = 1;
                    else if (c == QLatin1String("v_Width") || c == QLatin1String("v_Height"))
                        v = 10.0;
                    else if (c == QLatin1String("v_textCaption"))
                        v = n == 0 ? QString(captionLength, QLatin1Char('x')) : QStringLiteral("文字");
                    // Each placeholder is bound anew for each row, so nothing is carried over from
                    // the row before.
                    ins.bindValue(i, v);
                }
                ins.exec();
            }
            db.commit();
            db.close();
        }
        // Only after the block, when no QSqlDatabase or QSqlQuery uses the connection any more; Qt
        // warns about a connection removed while in use. Removing it frees the name "crafted" for
        // the next data row.
        QSqlDatabase::removeDatabase(QStringLiteral("crafted"));
        return path;
    }

private slots:
    void initTestCase()
    {
        // No printer of the machine's takes part: its CUPS is not asked.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        // Fixes the scale at 96 dpi, the one the layouts here are stored and read with. The tests
        // compare pixel positions, which would otherwise hang on the screen they run on.
        SetPixelsPerMmOverride(PixelsPerMmAtDpi(96, 96));
    }
    // Qt Test runs init() and cleanup() around each test function and each data row, so layouts
    // stored in one row are not there in the next. If the check fails, the test function itself is
    // not run.
    void init()
    {
        QVERIFY(m_host.open(kModule));
    }
    // Also called after a failed check, so the host is closed in that case too.
    void cleanup() { m_host.close(); }

    // ---- Placing and the property dialog --------------------------------------

    // A click with the text tool places a 121 x 38 text at the point and
    // opens its properties on the data page.
    void textToolClickOpensTheProperties()
    {
        // The hook reads the title and the tabs while the dialog is open, then rejects it. The
        // item stays on the page all the same, with the geometry and caption it was placed with:
        // rejecting the properties does not undo the placing.
        auto d = designer();
        QString title, tab;
        QStringList tabs;
        d->PropertyDialogOpened = [&](QDialog *p) {
            title = own(p->windowTitle());
            auto *pages = p->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            for (int i = 0; i < pages->count(); ++i)
                tabs << own(pages->tabText(i));
            tab = own(pages->tabText(pages->currentIndex()));
            p->reject();
        };
        // The first click arms the tool, the second one places the item with its top left corner
        // at the clicked point.
        clickChild(d.get(), "BtnAddText");
        click(d->PagePanel(), QPoint(50, 60));
        QCOMPARE(d->Page().Items.Count(), 1);
        TCustomTool *item = d->Page().Items.Get(0);
        QCOMPARE(item->geometry(), QRect(50, 60, 121, 38));
        QCOMPARE(item->Caption(), QStringLiteral("文字abc"));
        QCOMPARE(title, QStringLiteral("项目属性-[文字]"));
        QCOMPARE(tabs, (QStringList{QStringLiteral("常规"), QStringLiteral("外观"), QStringLiteral("位置"),
                                    QStringLiteral("数据")}));
        QCOMPARE(tab, QStringLiteral("数据"));
        // No tool is armed after the placing, so the clicks on the item below select and open it
        // and do not add another text.
        QCOMPARE(d->ArmedTool(), 0);
        // A double click opens it again; with two selected, the command does nothing.
        title.clear();
        sendMouse(item, QEvent::MouseButtonDblClick, QPoint(30, 15), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("项目属性-[文字]"));
        place(*d, "BtnAddText", QRect(300, 300, 50, 50));
        // The text just placed is selected; Shift adds the first one to it, which makes two.
        click(item, QPoint(30, 15), Qt::ShiftModifier);
        // Cleared after the second text is placed, so that only a dialog opened by BtnSx could
        // fill it again.
        title.clear();
        clickChild(d.get(), "BtnSx");
        QVERIFY(title.isEmpty());
    }

    // A sum over 交费金额 of all rows in capitals gets its caption from the
    // column and the sum type; missing table or column is refused on the
    // data page.
    void sumCaptionAndDataChecks()
    {
        auto d = designer();
        // Placed before the hook is set, so the hook's steps run for BtnSx alone.
        TCustomTool *item = place(*d, "BtnAddText", QRect(50, 60, 121, 38));
        QString refused1, refused2, outsidePage;
        d->PropertyDialogOpened = [&](QDialog *p) {
            auto *source = p->findChild<QComboBox *>(QStringLiteral("CmbSource"));
            auto *grid = p->findChild<QComboBox *>(QStringLiteral("CmbDataGrid"));
            auto *field = p->findChild<QComboBox *>(QStringLiteral("CmbDataField"));
            // The enumerator serves as the index of the combo box, so the entries have to stand in
            // the order of the enumeration.
            source->setCurrentIndex(tsData);
            grid->setCurrentIndex(-1);
            BoxRecord box1;
            // Apply opens a message box and does not return until it is answered, hence the
            // runModal() inside the hook. The property dialog stays open behind it for the next
            // try.
            QVERIFY(runModal([p] { p->findChild<QAbstractButton *>(QStringLiteral("BtnApply"))->click(); },
                             answerBox(&box1), kModalWaitMs));
            refused1 = box1.text;
            // Now the table is given and the column is not, so the refusal moves on from the table
            // to the column.
            grid->setCurrentIndex(grid->findText(QStringLiteral("打印单")));
            field->setCurrentIndex(-1);
            BoxRecord box2;
            QVERIFY(runModal([p] { p->findChild<QAbstractButton *>(QStringLiteral("BtnApply"))->click(); },
                             answerBox(&box2), kModalWaitMs));
            refused2 = box2.text;
            // Off the data page, nothing is refused.
            auto *pages = p->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            // Page 1 is "外观". The column is still unset here, so Apply succeeding shows that the
            // check depends on the page in front, not on the values alone.
            pages->setCurrentIndex(1);
            p->findChild<QAbstractButton *>(QStringLiteral("BtnApply"))->click();
            outsidePage = static_cast<TFrmToolProperty *>(p)->Applied ? QStringLiteral("applied") : QString();
            // Back to page 3, "数据". The table chosen before the second refusal is still set, which
            // is why only the source, the column and the sum type follow.
            pages->setCurrentIndex(3);
            source->setCurrentIndex(tsSum);
            field->setCurrentIndex(field->findText(QStringLiteral("交费金额")));
            // The caption is put together from column and sum type: "交费金额" and entry 17 give
            // "交费金额大写数(总计)". The index itself is what SumType() returns.
            p->findChild<QComboBox *>(QStringLiteral("CmbSumType"))->setCurrentIndex(17);
            p->findChild<QLineEdit *>(QStringLiteral("EdtPageRows"))->setText(QStringLiteral("8"));
            p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click();
        };
        clickChild(d.get(), "BtnSx");
        QCOMPARE(refused1, QStringLiteral("请选择数据表!"));
        QCOMPARE(refused2, QStringLiteral("请选择项目!"));
        QCOMPARE(outsidePage, QStringLiteral("applied"));
        auto *text = qobject_cast<TptText *>(item);
        QCOMPARE(text->Caption(), QStringLiteral("交费金额大写数(总计)"));
        QCOMPARE(text->TextSource(), tsSum);
        QCOMPARE(text->SumType(), 17);
        QCOMPARE(text->PageRows(), 8);
        QCOMPARE(text->Grid(), QStringLiteral("打印单"));
    }

    // The position page writes millimetres back as pixels inside the grips.
    void positionRoundTrips()
    {
        auto d = designer();
        TCustomTool *item = place(*d, "BtnAddShape", QRect(41, 53, 114, 52));
        QString left;
        d->PropertyDialogOpened = [&](QDialog *p) {
            left = own(p->findChild<QLineEdit *>(QStringLiteral("EdtLeft"))->text());
            // Width gets a number and Top gets text that is none; the height is left alone to show
            // that an untouched value comes back unchanged.
            p->findChild<QLineEdit *>(QStringLiteral("EdtWidth"))->setText(QStringLiteral("50"));
            p->findChild<QLineEdit *>(QStringLiteral("EdtTop"))->setText(QStringLiteral("abc"));
            p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click();
        };
        clickChild(d.get(), "BtnSx");
        // The dialog shows the frame inside the grips, 7 pixels in from each side: 41 + 7 = 48
        // pixels, at 96 dpi 48 / 96 * 25.4 = 12.7 mm.
        QCOMPARE(left, QStringLiteral("12.70000000"));
        QCOMPARE(item->Left(), 41);
        // "abc" counts as 0 mm, and taking off the 7 pixels of the grip gives -7.
        QCOMPARE(item->Top(), -7);
        // 50 mm are 188.98 pixels at 96 dpi, rounded to 189; the grips on both sides add 14, which
        // makes 203.
        QCOMPARE(item->Width(), int(std::lround(50 * kHx)) + 14);
        QCOMPARE(item->Height(), 52);
        QCOMPARE(item->Caption(), QStringLiteral("01234567"));
    }

    // The grid page and its column editor.
    void gridColumnsEditor()
    {
        auto d = designer();
        auto *grid = qobject_cast<TptGrid *>(place(*d, "BtnAddGrid", QRect(20, 20, 300, 200)));
        QVERIFY(grid);
        QString refused, title;
        QStringList row6, row7;
        d->PropertyDialogOpened = [&](QDialog *p) {
            title = own(p->windowTitle());
            auto *cols = p->findChild<QSpinBox *>(QStringLiteral("SpnColCount"));
            QCOMPARE(cols->value(), 5);
            // A new grid has 5 columns. Going to 7 gives the editor 8 rows, one of titles and one
            // for each column, so rows 6 and 7 are fresh and show the defaults of an added column.
            cols->setValue(7);
            TCvStringGrid *editor = static_cast<TFrmToolProperty *>(p)->ColumnEditor();
            QCOMPARE(editor->RowCount(), 8);
            row6 = editor->Rows(6);
            row7 = editor->Rows(7);
            p->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(4);
            // Lets the page that has just come to the front handle its pending events, since the
            // clicks below need the cells' real positions.
            QTest::qWait(0);
            // Takes column before row, as the grid's own Cells() does, while the model's index()
            // wants the row first.
            auto cellAt = [&](int col, int row) {
                return editor->visualRect(editor->model()->index(row, col)).center();
            };
            // Right on "1-左中" twice: "0-左上", then "8-右下".
            sendMouse(editor->viewport(), QEvent::MouseButtonPress, cellAt(5, 1), Qt::RightButton, Qt::RightButton);
            // The right button steps the alignment down and wraps from 0 to 8. The number before
            // the dash is the stored value, so "8-右下" ends up as DataAlign 8.
            sendMouse(editor->viewport(), QEvent::MouseButtonPress, cellAt(5, 1), Qt::RightButton, Qt::RightButton);
            // Left on the precision: -1 to 0; on the sum: ticked.
            sendMouse(editor->viewport(), QEvent::MouseButtonPress, cellAt(6, 1), Qt::LeftButton, Qt::LeftButton);
            sendMouse(editor->viewport(), QEvent::MouseButtonPress, cellAt(7, 1), Qt::LeftButton, Qt::LeftButton);
            // The field drop-down writes field and title.
            p->findChild<QComboBox *>(QStringLiteral("CmbGridName"))->setCurrentIndex(0);
            // Pressing a cell in column 1 brings up the field drop-down over it.
            sendMouse(editor->viewport(), QEvent::MouseButtonPress, cellAt(1, 1), Qt::LeftButton, Qt::LeftButton);
            auto *fieldEditor = p->findChild<QComboBox *>(QStringLiteral("CmbField"));
            QVERIFY(fieldEditor->isVisible());
            const int at = fieldEditor->findText(QStringLiteral("交费金额"));
            fieldEditor->setCurrentIndex(at);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user, so the test emits it itself. Without it the title cell would not be known to
            // follow the field.
            emit fieldEditor->activated(at);
            // Keys in the editors: Enter to the title, Right at the end to
            // the width, Down to the next row, Left at the start back.
            QTest::keyClick(fieldEditor, Qt::Key_Return);
            auto *cellEditor = p->findChild<QLineEdit *>(QStringLiteral("EdtCell"));
            QVERIFY(cellEditor->isVisible());
            // The title was filled in from the field. The "X" typed next makes it "交费金额X", which
            // shows below that the title can be edited apart from the field.
            QCOMPARE(cellEditor->text(), QStringLiteral("交费金额"));
            QTest::keyClicks(cellEditor, QStringLiteral("X"));
            // Right leaves the cell only from the end of the text, so the cursor is put there
            // first; home() does the same for Left further down.
            cellEditor->end(false);
            QTest::keyClick(cellEditor, Qt::Key_Right);
            QCOMPARE(editor->currentColumn(), 3);
            cellEditor->selectAll();
            QTest::keyClicks(cellEditor, QStringLiteral("25"));
            // Down also writes the typed 25 into row 1 before it moves on, as the width of
            // Column(0) shows at the end.
            QTest::keyClick(cellEditor, Qt::Key_Down);
            QCOMPARE(editor->currentRow(), 2);
            cellEditor->home(false);
            QTest::keyClick(cellEditor, Qt::Key_Left);
            QCOMPARE(editor->currentColumn(), 2);
            // A grid needs a data row below its head and subtotal.
            p->findChild<QCheckBox *>(QStringLiteral("ChkShowSum"))->setChecked(true);
            // One head row and one subtotal row make 2, so a grid of 2 rows has no room for data
            // and is refused; 3 rows leave one and are taken.
            p->findChild<QSpinBox *>(QStringLiteral("SpnRowCount"))->setValue(2);
            BoxRecord box;
            QVERIFY(runModal([p] { p->findChild<QAbstractButton *>(QStringLiteral("BtnApply"))->click(); },
                             answerBox(&box), kModalWaitMs));
            refused = box.text;
            p->findChild<QSpinBox *>(QStringLiteral("SpnRowCount"))->setValue(3);
            p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click();
        };
        clickChild(d.get(), "BtnSx");
        QCOMPARE(title, QStringLiteral("项目属性-[表格]"));
        // The defaults of an added column, by cell: number, no field, no title, width 10, title
        // alignment 4, data alignment 1, precision -1 and no sum mark.
        QCOMPARE(row6, (QStringList{"6", "", "", "10", "4-中中", "1-左中", "-1", ""}));
        QCOMPARE(row7.at(0), QStringLiteral("7"));
        QCOMPARE(refused, QStringLiteral("表格行数必须多于表头和小计的行数!"));
        QCOMPARE(grid->ColCount(), 7);
        QCOMPARE(grid->RowCount(), 3);
        QVERIFY(grid->ShowSum());
        QCOMPARE(grid->Grid(), QStringLiteral("打印单"));
        // Editor row 1 describes Column(0), as row 0 holds the titles. Row 7 was never touched, so
        // Column(6) keeps the default width of 10.
        QCOMPARE(grid->Column(0).DataAlign, 8);
        QCOMPARE(grid->Column(0).Precision, 0);
        QVERIFY(grid->Column(0).Sum);
        QCOMPARE(grid->Column(0).Field, QStringLiteral("交费金额"));
        QCOMPARE(grid->Column(0).Caption, QStringLiteral("交费金额X"));
        QCOMPARE(grid->Column(0).Width, 25.0);
        QCOMPARE(grid->Column(6).Width, 10.0);
    }

    // What the user leaves alone in the grid page survives "确定(&O)": a
    // stored subtotal column 0 stays 0. "表格列数：" takes 0 to 1000.
    void gridPropertiesKeepWhatTheUserLeaves_data()
    {
        QTest::addColumn<int>("storedSumCol");
        // -1 means that the column count is not touched at all, which differs from typing 0.
        QTest::addColumn<int>("typedColCount");
        QTest::addColumn<int>("sumCol");
        QTest::addColumn<int>("colCount");
        QTest::newRow("subtotal column 0 kept") << 0 << -1 << 0 << 5;
        QTest::newRow("subtotal column 3 kept") << 3 << -1 << 3 << 5;
        QTest::newRow("1000 columns") << 0 << 1000 << 0 << 1000;
        // The spin box cuts a larger value down to its maximum: 1001 becomes 1000, with no
        // message.
        QTest::newRow("1001 columns held at 1000") << 2 << 1001 << 2 << 1000;
        // The subtotal column stays 1 even though no column is left; the dialog does not fit one
        // value to the other.
        QTest::newRow("no columns") << 1 << 0 << 1 << 0;
    }
    void gridPropertiesKeepWhatTheUserLeaves()
    {
        QFETCH(int, storedSumCol);
        QFETCH(int, typedColCount);
        QFETCH(int, sumCol);
        QFETCH(int, colCount);
        auto d = designer();
        auto *grid = qobject_cast<TptGrid *>(place(*d, "BtnAddGrid", QRect(20, 20, 300, 200)));
        QVERIFY(grid);
        grid->SetSumCol(storedSumCol);
        // A value that no data row stores, so a hook that never ran cannot pass the comparison
        // below.
        int shownSumCol = -1;
        d->PropertyDialogOpened = [&](QDialog *p) {
            shownSumCol = p->findChild<QSpinBox *>(QStringLiteral("SpnSumCol"))->value();
            if (typedColCount >= 0)
                p->findChild<QSpinBox *>(QStringLiteral("SpnColCount"))->setValue(typedColCount);
            p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click();
        };
        clickChild(d.get(), "BtnSx");
        QCOMPARE(shownSumCol, storedSumCol);
        QCOMPARE(grid->SumCol(), sumCol);
        QCOMPARE(grid->ColCount(), colCount);
    }

    // The column editor shows its eight titles whole, all in view at once.
    void columnEditorShowsEveryColumnWhole()
    {
        auto d = designer();
        place(*d, "BtnAddGrid", QRect(20, 20, 300, 200));
        QStringList cut;
        // Starting at -1, rightEdge fails its check if the hook does not run.
        int rightEdge = -1, viewWidth = 0;
        d->PropertyDialogOpened = [&](QDialog *p) {
            p->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(4);
            QTest::qWait(0);
            TCvStringGrid *editor = static_cast<TFrmToolProperty *>(p)->ColumnEditor();
            const QFontMetrics fm(editor->font());
            for (int c = 0; c < 8; ++c) {
                // Row 0 holds the titles; Cells() takes the column first.
                const QString title = editor->Cells(c, 0);
                // The cell draws its text 2 pixels in from each side and a
                // one-pixel line at its right.
                if (editor->columnWidth(c) < fm.horizontalAdvance(title) + 5)
                    cut << title;
            }
            // Measured in the viewport's coordinates, so an edge within the viewport's width means
            // that the last column is seen without scrolling sideways.
            rightEdge = editor->columnViewportPosition(7) + editor->columnWidth(7);
            viewWidth = editor->viewport()->width();
            p->reject();
        };
        clickChild(d.get(), "BtnSx");
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(' '))));
        QVERIFY2(rightEdge > 0 && rightEdge <= viewWidth, qPrintable(QStringLiteral("%1 > %2").arg(rightEdge).arg(viewWidth)));
    }

    // ---- Page setup -----------------------------------------------------------

    void paperMatchesTheTypedSize_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("paper");
        QTest::newRow("A5") << "148" << "210.00" << "A5 148×210 mm";
        QTest::newRow("16开") << "184" << "260" << "16开 184×260 mm";
        // Width and height are not swapped to find a match: 297 by 210 is a custom size, though
        // 210 by 297 is A4.
        QTest::newRow("landscape A4") << "297" << "210" << "用户自定义纸张";
        QTest::newRow("not a number") << "abc" << "210" << "用户自定义纸张";
    }
    void paperMatchesTheTypedSize()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, paper);
        TPrintScene page(kModule);
        TFrmPageSetup d(page, true, false, nullptr);
        auto *paperBox = d.findChild<QComboBox *>(QStringLiteral("CmbPaper"));
        QCOMPARE(paperBox->currentText(), QStringLiteral("A4 210×297 mm"));
        d.findChild<QLineEdit *>(QStringLiteral("EdtHeight"))->setText(height);
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("EdtWidth")), QString(), Qt::NoModifier);
        // The width is typed key by key after the height is set, so the box passes through sizes
        // such as 1 and 14 by 210. What counts is the paper shown after the last key.
        d.findChild<QLineEdit *>(QStringLiteral("EdtWidth"))->clear();
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("EdtWidth")), width);
        QCOMPARE(paperBox->currentText(), paper);
    }

    // Through the page menu: a chosen paper, margins, a name and the default
    // mark; unsound values are refused and the page stays.
    void pageSetupFromThePageMenu()
    {
        auto d = designer();
        QStringList refusals;
        d->PageSetupOpened = [&](QDialog *p) {
            auto *w = p->findChild<QLineEdit *>(QStringLiteral("EdtWidth"));
            auto *left = p->findChild<QLineEdit *>(QStringLiteral("EdtLeft"));
            auto *right = p->findChild<QLineEdit *>(QStringLiteral("EdtRight"));
            auto *name = p->findChild<QLineEdit *>(QStringLiteral("EdtName"));
            // Presses OK, answers the message box and notes its text. The dialog has to stay open
            // after a refusal, as the next try goes on with the same edits.
            auto tryOk = [&] {
                BoxRecord box;
                QVERIFY(runModal([p] { p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click(); },
                                 answerBox(&box), kModalWaitMs));
                refusals << box.text;
            };
            w->setText(QStringLiteral("abc"));
            tryOk();
            w->setText(QStringLiteral("-5"));
            tryOk();
            auto *paper = p->findChild<QComboBox *>(QStringLiteral("CmbPaper"));
            paper->setCurrentIndex(1);
            // Emitted by hand because setCurrentIndex() does not do it; the paper's size then
            // appears in the edits.
            emit paper->activated(1);
            QCOMPARE(w->text(), QStringLiteral("148.00"));
            // 80 + 70 = 150 mm of margins on a page 148 mm wide leave nothing to print on. With 10
            // on the right, 58 mm remain and the margins pass, so the next refusal is about the
            // empty name.
            left->setText(QStringLiteral("80"));
            right->setText(QStringLiteral("70"));
            tryOk();
            right->setText(QStringLiteral("10"));
            name->clear();
            tryOk();
            name->setText(QStringLiteral("小票"));
            p->findChild<QCheckBox *>(QStringLiteral("ChkDefault"))->setChecked(true);
            p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click();
        };
        d->findChild<QAction *>(QStringLiteral("MnuPageSetup"))->trigger();
        QCOMPARE(refusals, (QStringList{QStringLiteral("纸张宽度和高度必须是1到5000之间的毫米数！"),
                                        QStringLiteral("纸张宽度和高度必须是1到5000之间的毫米数！"),
                                        QStringLiteral("边距太大，纸张上没有可打印的区域！"),
                                        QStringLiteral("方案名称不能为空！")}));
        QCOMPARE(d->Page().PageWidth, 148.0);
        QCOMPARE(d->Page().PageHeight, 210.0);
        QCOMPARE(d->Page().LeftMargin, 80.0);
        QCOMPARE(d->Page().RightMargin, 10.0);
        QCOMPARE(d->Page().LayoutName, QStringLiteral("小票"));
        QVERIFY(d->DefaultLayout());
        // 148 mm at 96 dpi are 559.37 pixels; the panel's width is cut to 559, not rounded.
        QCOMPARE(d->PagePanel()->width(), int(148 * kHx));
        // Cancel leaves the page.
        d->PageSetupOpened = [](QDialog *p) { p->reject(); };
        d->findChild<QAction *>(QStringLiteral("MnuPageSetup"))->trigger();
        QCOMPARE(d->Page().PageWidth, 148.0);
    }

    // ---- Open, save and delete -----------------------------------------------

    void saveAsksBeforeOverwritingAndDeletes()
    {
        storeLayouts({QStringLiteral("甲"), QStringLiteral("乙")});
        auto d = designer();
        place(*d, "BtnAddText", QRect(10, 10, 100, 40));
        QString question, deleteQuestion;
        // Overwrite 甲: No first keeps the dialog; Yes saves.
        bool stayedOpen = false;
        // Wraps the click as a function, since runModal() needs something to call that opens the
        // question box.
        const auto clickSave = [](QWidget *w) {
            return [w] { w->findChild<QAbstractButton *>(QStringLiteral("BtnSave"))->click(); };
        };
        QVERIFY(runModal([&] { clickChild(d.get(), "BtnSave"); },
                         [&](QWidget *w) {
                             w->findChild<QLineEdit *>(QStringLiteral("EdtName"))->setText(QStringLiteral("甲"));
                             QVERIFY(runModal(clickSave(w), answerQuestion(QMessageBox::No, &question), kModalWaitMs));
                             stayedOpen = w->isVisible();
                             // Yes ends both the question and the save dialog, which lets the
                             // outer runModal() return.
                             QVERIFY(runModal(clickSave(w), answerQuestion(QMessageBox::Yes, &question), kModalWaitMs));
                         },
                         kModalWaitMs));
        QVERIFY(stayedOpen);
        QCOMPARE(question, QStringLiteral("方案已经存在，是否覆盖？"));
        QCOMPARE(d->Page().LayoutName, QStringLiteral("甲"));
        QVERIFY(!d->Modified());
        // Saved without the default mark: the module's default stays unset.
        QVERIFY(m_host.store->DefaultLayoutName(kModule).isEmpty());
        // Delete 乙: No keeps it, Yes deletes it from the list and the store.
        int entriesAfter = -1;
        QVERIFY(runModal([&] { clickChild(d.get(), "BtnSave"); },
                         [&](QWidget *w) {
                             auto *list = w->findChild<QListWidget *>(QStringLiteral("LstWay"));
                             list->setCurrentItem(entry(w, QStringLiteral("乙")));
                             const auto clickDelete = [w] {
                                 w->findChild<QAbstractButton *>(QStringLiteral("BtnDelete"))->click();
                             };
                             // The results are kept and checked only after Cancel. A QVERIFY that
                             // fails returns from the handler at once and would leave the dialog
                             // open.
                             const bool askedNo =
                                 runModal(clickDelete, answerQuestion(QMessageBox::No, &deleteQuestion), kModalWaitMs);
                             const bool kept = entry(w, QStringLiteral("乙"));
                             const bool askedYes =
                                 runModal(clickDelete, answerQuestion(QMessageBox::Yes, &deleteQuestion), kModalWaitMs);
                             entriesAfter = list->count();
                             // Cancel does not bring the layout back: the deletion reached the
                             // store when the question was answered, as stored() shows below.
                             w->findChild<QAbstractButton *>(QStringLiteral("BtnCancel"))->click();
                             QVERIFY(askedNo);
                             QVERIFY(kept);
                             QVERIFY(askedYes);
                         },
                         kModalWaitMs));
        QCOMPARE(deleteQuestion, QStringLiteral("是否删除［乙］方案？"));
        QCOMPARE(entriesAfter, 1);
        QCOMPARE(stored(), QStringList{QStringLiteral("甲")});
        // Open it back through the open dialog.
        clickChild(d.get(), "BtnNew");
        // New asks nothing here, because the save has cleared the modified mark.
        QCOMPARE(d->Page().Items.Count(), 0);
        QVERIFY(runModal([&] { clickChild(d.get(), "BtnOpen"); },
                         [&](QWidget *w) {
                             w->findChild<QListWidget *>(QStringLiteral("LstWay"))
                                 ->setCurrentItem(entry(w, QStringLiteral("甲")));
                             w->findChild<QAbstractButton *>(QStringLiteral("BtnOpen"))->click();
                         },
                         kModalWaitMs));
        QCOMPARE(d->Page().LayoutName, QStringLiteral("甲"));
        QCOMPARE(d->Page().Items.Count(), 1);
    }

    // New, Open and closing ask before unsaved changes are lost.
    void unsavedChangesAreAskedFor()
    {
        auto d = designer();
        place(*d, "BtnAddText", QRect(10, 10, 100, 40));
        QString question;
        // Cancel keeps the item on the page; No, further down, drops it. Closing the window asks
        // the same question, and Cancel keeps the window open.
        QVERIFY(runModal([&] { clickChild(d.get(), "BtnNew"); }, answerQuestion(QMessageBox::Cancel, &question),
                         kModalWaitMs));
        QCOMPARE(question, QStringLiteral("方案已经修改，是否保存？"));
        QCOMPARE(d->Page().Items.Count(), 1);
        QVERIFY(runModal([&] { d->close(); }, answerQuestion(QMessageBox::Cancel, &question), kModalWaitMs));
        QVERIFY(d->isVisible());
        QVERIFY(runModal([&] { clickChild(d.get(), "BtnNew"); }, answerQuestion(QMessageBox::No, &question),
                         kModalWaitMs));
        QCOMPARE(d->Page().Items.Count(), 0);
        QVERIFY(!d->Modified());
        question.clear();
        // Called without runModal(), as nothing is left to ask: New has cleared the modified mark.
        d->close();
        QVERIFY(question.isEmpty());
        QVERIFY(!d->isVisible());
    }

    // Enter in the name edit of the save dialog saves, as "保存" does.
    void enterInTheSaveDialogSaves()
    {
        storeLayouts({QStringLiteral("甲")});
        auto d = designer();
        place(*d, "BtnAddText", QRect(10, 10, 100, 40));
        QString question;
        bool focused = false;
        QVERIFY(runModal([&] { clickChild(d.get(), "BtnSave"); },
                         [&](QWidget *w) {
                             auto *name = w->findChild<QLineEdit *>(QStringLiteral("EdtName"));
                             // The name edit has the focus when the dialog opens, so a user can
                             // type a name and press Enter without the mouse.
                             focused = w->focusWidget() == name;
                             name->setText(QStringLiteral("乙"));
                             QTest::keyClick(name, Qt::Key_Return);
                         },
                         kModalWaitMs));
        QVERIFY(focused);
        QCOMPARE(d->Page().LayoutName, QStringLiteral("乙"));
        QCOMPARE(stored(), (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
        QVERIFY(question.isEmpty());
        // Enter on an existing name asks before overwriting.
        QVERIFY(runModal([&] { clickChild(d.get(), "BtnSave"); },
                         [&](QWidget *w) {
                             auto *name = w->findChild<QLineEdit *>(QStringLiteral("EdtName"));
                             name->setText(QStringLiteral("甲"));
                             // This key press opens the question box and returns only once that is
                             // answered, so it needs a runModal() of its own. Key_Enter is the
                             // keypad's key, Key_Return above the main one.
                             QVERIFY(runModal([name] { QTest::keyClick(name, Qt::Key_Enter); },
                                              answerQuestion(QMessageBox::Yes, &question), kModalWaitMs));
                         },
                         kModalWaitMs));
        QCOMPARE(question, QStringLiteral("方案已经存在，是否覆盖？"));
        QCOMPARE(d->Page().LayoutName, QStringLiteral("甲"));
    }

    // ---- Export and import ----------------------------------------------------

    // An import takes only layouts within the store's bounds: a page of
    // 10^9 mm or a caption of millions of characters is refused with a
    // message naming the layout, and the store stays as it was.
    void importRefusesLayoutsOutOfBounds_data()
    {
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<int>("captionLength");
        QTest::addColumn<QString>("message");
        QTest::newRow("page of 1e9 mm") << 1e9 << 4 << "打印方案“大”的页面尺寸无效";
        QTest::newRow("infinite page") << std::numeric_limits<double>::infinity() << 4 << "打印方案“大”的页面尺寸无效";
        QTest::newRow("5,000,000-character caption") << 210.0 << 5'000'000 << "打印方案“大”中 qvpnt_item.v_textCaption";
        // 256 and 255 in the next row stand on both sides of the limit: one character too many is
        // refused, exactly 255 is taken.
        QTest::newRow("256-character caption") << 210.0 << 256 << "超过 255 个字符的上限";
        QTest::newRow("within bounds") << 210.0 << 255 << "成功导入选中方案!";
    }
    void importRefusesLayoutsOutOfBounds()
    {
        QFETCH(double, pageWidth);
        QFETCH(int, captionLength);
        QFETCH(QString, message);
        storeLayouts({QStringLiteral("A")});
        const QString file = craftedFile(QStringLiteral("crafted.mdb"), pageWidth, 3, captionLength);
        QVERIFY(!file.isEmpty());
        auto d = designer();
        QString shown;
        // The steps are met in the order they are added, one dialog each. The script is started
        // before the menu action, because trigger() returns only when the dialogs are over.
        ModalScript script;
        script.on(ofType<QFileDialog>(), [file](QWidget *w) { chooseFile(w, file); })
            .on(named("FrmInputWay"), [](QWidget *w) { clickSoon(w, "BtnImport"); })
            .on(ofType<QMessageBox>(), [&](QWidget *w) {
                shown = own(static_cast<QMessageBox *>(w)->text());
                // Posted instead of clicked directly, so that the handler returns before the box
                // closes.
                QTimer::singleShot(0, static_cast<QMessageBox *>(w)->button(QMessageBox::Ok), &QAbstractButton::click);
            });
        script.start();
        d->findChild<QAction *>(QStringLiteral("MnuImport"))->trigger();
        // All three steps must have run, so an out-of-bounds layout is refused after BtnImport and
        // not when the file is chosen.
        QVERIFY(script.done());
        QVERIFY2(shown.contains(message), qPrintable(shown));
        // The expected outcome follows from the expected message: only the success text begins
        // with "成功".
        const bool taken = message.startsWith(QStringLiteral("成功"));
        QCOMPARE(stored(), taken ? (QStringList{QStringLiteral("A"), QStringLiteral("大")}) : QStringList{QStringLiteral("A")});
        if (taken) {
            TPrintScene loaded(kModule);
            QWidget holder;
            m_host.store->ReadLayout(loaded, kModule, QStringLiteral("大"), &holder, PixelsPerMmAtDpi(96, 96));
            QCOMPARE(loaded.Items.Count(), 3);
        }
    }

    // A long import shows how far it has come, and cancelling it leaves the
    // store as it was.
    void longImportShowsProgress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("to the end") << false;
        QTest::newRow("cancelled") << true;
    }
    void longImportShowsProgress()
    {
        QFETCH(bool, cancel);
        // Enough rows for the progress to be seen and for a cancel to land in the middle.
        const int items = 20000;
        const QString file = craftedFile(QStringLiteral("long.mdb"), 210, items, 4);
        auto d = designer();
        // Turns null when the import deletes its dialog, so the timer below does not touch a dead
        // object.
        QPointer<QProgressDialog> progress;
        int highest = 0, maximum = 0;
        bool seenVisible = false;
        d->ImportProgressOpened = [&](QProgressDialog *p) {
            progress = p;
            // By default QProgressDialog waits some seconds before it shows itself, and a quick
            // import would be over by then.
            p->setMinimumDuration(0);
            // The bar's signal catches values between two ticks of the timer, above all the last
            // one: the dialog may reset itself on reaching its maximum, before the timer looks
            // again.
            if (auto *bar = p->findChild<QProgressBar *>())
                connect(bar, &QProgressBar::valueChanged, p, [&](int v) { highest = qMax(highest, v); });
        };
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!progress)
                return;
            seenVisible = seenVisible || progress->isVisible();
            highest = qMax(highest, progress->value());
            maximum = progress->maximum();
            // Past a quarter, that is after 5000 of the 20000 items, so rows have been handled by
            // the time the import is stopped.
            if (cancel && progress->value() > items / 4)
                progress->cancel();
        });
        watch.start();
        QString shown;
        ModalScript script;
        script.on(ofType<QFileDialog>(), [file](QWidget *w) { chooseFile(w, file); })
            .on(named("FrmInputWay"), [](QWidget *w) { clickSoon(w, "BtnImport"); })
            .on(ofType<QMessageBox>(), [&](QWidget *w) {
                shown = own(static_cast<QMessageBox *>(w)->text());
                QTimer::singleShot(0, static_cast<QMessageBox *>(w)->button(QMessageBox::Ok), &QAbstractButton::click);
            });
        script.start();
        d->findChild<QAction *>(QStringLiteral("MnuImport"))->trigger();
        QVERIFY(script.done());
        QVERIFY(seenVisible);
        // The way, the scene and the items: every row counted.
        QCOMPARE(maximum, items + 2);
        if (cancel) {
            QCOMPARE(shown, ImportCancelledText());
            // The import stopped short of the end, and the rows handled so far left no layout in
            // the store.
            QVERIFY(highest < maximum);
            QVERIFY(!m_host.store->LayoutExists(kModule, QStringLiteral("大")));
        } else {
            QCOMPARE(shown, QStringLiteral("成功导入选中方案!"));
            QCOMPARE(highest, maximum);
            QVERIFY(m_host.store->LayoutExists(kModule, QStringLiteral("大")));
        }
    }

    // Exports A and C, then imports the file twice beside the originals. The target already exists
    // with other content, which the export has to replace.
    void exportTwoOfThreeAndImportRenamed()
    {
        storeLayouts({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        auto d = designer();
        QVERIFY(QDir(m_host.dir->path()).mkdir(QStringLiteral("out")));
        const QString file = m_host.dir->filePath(QStringLiteral("out/a.mdb"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older file");
        }
        QString refusal, done;
        // Makes a handler that keeps the box's text in the given string and presses OK from the
        // event loop, after the handler has returned.
        auto boxText = [](QString *into) {
            return [into](QWidget *w) {
                *into = own(static_cast<QMessageBox *>(w)->text());
                QTimer::singleShot(0, static_cast<QMessageBox *>(w)->button(QMessageBox::Ok), &QAbstractButton::click);
            };
        };
        // FrmOutputWay comes up three times: with nothing checked, which is refused; with A and C
        // checked, which leads to the file dialog and the success message; and after the export,
        // when it is cancelled. Its entries start unchecked.
        ModalScript script;
        script.on(named("FrmOutputWay"), [](QWidget *w) { clickSoon(w, "BtnOk"); })
            .on(ofType<QMessageBox>(), boxText(&refusal))
            .on(named("FrmOutputWay"),
                [](QWidget *w) {
                    entry(w, QStringLiteral("A"))->setCheckState(Qt::Checked);
                    entry(w, QStringLiteral("C"))->setCheckState(Qt::Checked);
                    clickSoon(w, "BtnOk");
                })
            .on(ofType<QFileDialog>(),
                [file](QWidget *w) { chooseFile(w, file); })
            .on(ofType<QMessageBox>(), boxText(&done))
            .on(named("FrmOutputWay"), [](QWidget *w) { clickSoon(w, "BtnCancel"); });
        script.start();
        d->findChild<QAction *>(QStringLiteral("MnuExport"))->trigger();
        QVERIFY(script.done());
        QCOMPARE(refusal, QStringLiteral("请选择要导出的方案！"));
        QCOMPARE(done, QStringLiteral("方案导出成功！"));
        // The chosen name already ends in ".mdb", so no second suffix is added.
        QVERIFY(!QFile::exists(file + QStringLiteral(".mdb")));
        QStringList inFile;
        try {
            // Throws when the file is not a proper layout file; the error's text then becomes the
            // failure message of the test.
            inFile = m_host.store->ImportableLayouts(file, kModule);
        } catch (const TPrintError &e) {
            QFAIL(qPrintable(e.Text()));
        }
        inFile.sort();
        QCOMPARE(inFile, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        // Imported back twice: A~1 and C~1, then A~1~1.
        for (const QString &expected : {QStringLiteral("A~1"), QStringLiteral("A~1~1")}) {
            // A taken name gets "~1" appended until it is free. In the second round A and A~1 both
            // exist, so the result is A~1~1 and not A~2.
            QString message;
            QStringList offered;
            ModalScript import;
            import
                .on(ofType<QFileDialog>(),
                    [file](QWidget *w) { chooseFile(w, file); })
                .on(named("FrmInputWay"),
                    [&](QWidget *w) {
                        auto *list = w->findChild<QListWidget *>(QStringLiteral("LstWay"));
                        for (int i = 0; i < list->count(); ++i)
                            offered << list->item(i)->text();
                        // The import list starts with its entries checked, unlike the export list.
                        // The first round therefore takes both without a click, and the second has
                        // to uncheck C.
                        if (expected == QStringLiteral("A~1~1"))
                            entry(w, QStringLiteral("C"))->setCheckState(Qt::Unchecked);
                        clickSoon(w, "BtnImport");
                    })
                .on(ofType<QMessageBox>(), boxText(&message));
            import.start();
            d->findChild<QAction *>(QStringLiteral("MnuImport"))->trigger();
            QVERIFY(import.done());
            QCOMPARE(offered.size(), 2);
            QCOMPARE(message, QStringLiteral("成功导入选中方案!"));
            QVERIFY(m_host.store->LayoutExists(kModule, expected));
        }
        QCOMPARE(stored(), (QStringList{"A", "A~1", "A~1~1", "B", "C", "C~1"}));
        // The imported copy is the layout itself.
        TPrintScene loaded(kModule);
        QWidget holder;
        m_host.store->ReadLayout(loaded, kModule, QStringLiteral("C~1"), &holder, PixelsPerMmAtDpi(96, 96));
        // storeLayouts() wrote the layout's name as the caption, so "C" under the name "C~1" shows
        // that only the name was changed.
        QCOMPARE(loaded.Items.Get(0)->Caption(), QStringLiteral("C"));
    }

    // A file of another shape is refused and the store stays; the store's
    // own file is never an export target.
    void foreignFilesAreRefused()
    {
        storeLayouts({QStringLiteral("A")});
        const QString foreign = m_host.dir->filePath(QStringLiteral("foreign.mdb"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(foreign);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The table has the right name and holds a layout of the right module, but one column
            // too many. The refusal can therefore rest on the shape alone.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE qvpnt_way (v_module TEXT, v_name TEXT, extra TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO qvpnt_way VALUES ('收费', 'X', '')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        auto d = designer();
        QString message;
        ModalScript script;
        script
            .on(ofType<QFileDialog>(),
                [foreign](QWidget *w) { chooseFile(w, foreign); })
            .on(ofType<QMessageBox>(), [&](QWidget *w) {
                message = own(static_cast<QMessageBox *>(w)->text());
                QTimer::singleShot(0, static_cast<QMessageBox *>(w)->button(QMessageBox::Ok), &QAbstractButton::click);
            });
        // Only two steps: the file is refused right after it is chosen, before the list of layouts
        // appears.
        script.start();
        d->findChild<QAction *>(QStringLiteral("MnuImport"))->trigger();
        QVERIFY(script.done());
        QCOMPARE(message, QStringLiteral("请选择正确的文件格式！"));
        QCOMPARE(stored(), QStringList{QStringLiteral("A")});
        // The live store as an export target.
        auto refused = [&](const QString &path, const QStringList &names) {
            try {
                m_host.store->ExportLayouts(path, kModule, names);
            } catch (const TPrintError &) {
                return true;
            }
            return false;
        };
        QVERIFY(refused(m_host.store->FilePath(), {QStringLiteral("A")}));
        QCOMPARE(stored(), QStringList{QStringLiteral("A")});
        // An export of no layouts is refused as well, and leaves no empty file behind.
        QVERIFY(refused(m_host.dir->filePath(QStringLiteral("x.mdb")), {}));
        QVERIFY(!QFile::exists(m_host.dir->filePath(QStringLiteral("x.mdb"))));
    }

    // The preview's open button opens a stored layout through the open dialog.
    void previewOpensThroughTheOpenDialog()
    {
        storeLayouts({QStringLiteral("A"), QStringLiteral("B")});
        // The preview starts with a scene that has no name, so the "B" checked at the end can only
        // come from the dialog.
        TPrintScene empty(kModule);
        TFrmPreview pv(context(), nullptr);
        pv.ShowLayout(&empty);
        pv.show();
        QString caption;
        ModalScript script;
        script.on(named("FrmOpenWay"), [&](QWidget *w) {
            caption = own(w->windowTitle());
            w->findChild<QListWidget *>(QStringLiteral("LstWay"))->setCurrentItem(entry(w, QStringLiteral("B")));
            clickSoon(w, "BtnOpen");
        });
        script.start();
        clickChild(&pv, "BtnOpen");
        QVERIFY(script.done());
        QCOMPARE(caption, QStringLiteral("打印方案"));
        QVERIFY(pv.ShownLayout());
        QCOMPARE(pv.ShownLayout()->LayoutName, QStringLiteral("B"));
    }

    // A receipt designed from nothing: a title, a grid with a subtotal and a
    // barcode, saved as the default, previewed, printed, and found as left
    // when the designer opens again.
    void receiptDesignedSavedPrintedAndReopened()
    {
        const QString pdf = m_host.dir->filePath(QStringLiteral("receipt.pdf"));
        // A static setting that goes beyond this designer, so the last line of the test sets it
        // back.
        TCvPrinter::SetPdfFilePrinter(pdf);
        {
            // The block destroys this designer before another one is opened, so what the second
            // one shows comes from the store.
            auto d = designer();
            // The title: a text tool click, then its constant text.
            d->PropertyDialogOpened = [](QDialog *p) {
                p->findChild<QComboBox *>(QStringLiteral("CmbSource"))->setCurrentIndex(tsConst);
                p->findChild<QLineEdit *>(QStringLiteral("EdtText"))->setText(QStringLiteral("收费收据"));
                p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click();
            };
            clickChild(d.get(), "BtnAddText");
            click(d->PagePanel(), QPoint(200, 20));
            // The grid: dragged, then bound to 打印单 with three columns and a subtotal.
            TCustomTool *grid = place(*d, "BtnAddGrid", QRect(20, 80, 500, 300));
            d->PropertyDialogOpened = [](QDialog *p) {
                p->findChild<QComboBox *>(QStringLiteral("CmbGridName"))->setCurrentIndex(0);
                p->findChild<QSpinBox *>(QStringLiteral("SpnColCount"))->setValue(3);
                p->findChild<QCheckBox *>(QStringLiteral("ChkShowSum"))->setChecked(true);
                TCvStringGrid *editor = static_cast<TFrmToolProperty *>(p)->ColumnEditor();
                const QStringList fields{QStringLiteral("序号"), QStringLiteral("交费项目"), QStringLiteral("交费金额")};
                // Editor row r stands for grid column r - 1; cell 1 is the field and cell 2 the
                // title. The mark "√" in cell 7 of row 3 thus turns on the sum of Column(2), the
                // amount.
                for (int r = 1; r <= 3; ++r) {
                    editor->SetCells(1, r, fields.at(r - 1));
                    editor->SetCells(2, r, fields.at(r - 1));
                }
                editor->SetCells(7, 3, QStringLiteral("√"));
                p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click();
            };
            // BtnSx works on the selected item, so the grid is clicked first.
            click(grid, QPoint(100, 100));
            clickChild(d.get(), "BtnSx");
            // The third item placed. The order of placing is the order in Items: 0 the title, 1
            // the grid, 2 this one, which is stored as a barcode.
            place(*d, "BtnAddShape", QRect(20, 420, 200, 60));
            // Page setup: the default mark.
            d->PageSetupOpened = [](QDialog *p) {
                p->findChild<QCheckBox *>(QStringLiteral("ChkDefault"))->setChecked(true);
                p->findChild<QAbstractButton *>(QStringLiteral("BtnOk"))->click();
            };
            d->findChild<QAction *>(QStringLiteral("MnuPageSetup"))->trigger();
            ModalScript save;
            save.on(named("FrmSaveWay"), [](QWidget *w) {
                w->findChild<QLineEdit *>(QStringLiteral("EdtName"))->setText(QStringLiteral("收据"));
                clickSoon(w, "BtnSave");
            });
            save.start();
            clickChild(d.get(), "BtnSave");
            QVERIFY(save.done());
            QCOMPARE(m_host.store->DefaultLayoutName(kModule), QStringLiteral("收据"));
            // Preview, then print to the file printer through the dialog.
            int pages = 0;
            d->PreviewOpened = [&](QDialog *preview) {
                // Read from the event loop, when the preview is up and running, and not in the
                // hook itself. Closing it there lets the designer go on.
                QTimer::singleShot(0, preview, [&pages, preview] {
                    pages = static_cast<TFrmPreview *>(preview)->PageCount();
                    preview->close();
                });
            };
            // Despite its name this button opens the preview; BtnPreview below opens the print
            // dialog.
            clickChild(d.get(), "BtnPrint");
            QCOMPARE(pages, 1);
            ModalScript print;
            print.on(named("FrmPrint"), [](QWidget *w) { clickSoon(w, "BtnOk"); });
            print.start();
            clickChild(d.get(), "BtnPreview");
            QVERIFY(print.done());
            // Neither previewing nor printing marks the layout as changed, so close() goes through
            // without a question.
            QVERIFY(!d->Modified());
            d->close();
            QVERIFY(!d->isVisible());
        }
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("收费收据")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("本页小计")));
        QVERIFY(text.contains(QStringLiteral("交费项目")));
        // Opened again: the receipt as it was left.
        auto again = designer();
        QCOMPARE(again->Page().LayoutName, QStringLiteral("收据"));
        QCOMPARE(again->Page().Items.Count(), 3);
        QVERIFY(again->DefaultLayout());
        auto *grid = qobject_cast<TptGrid *>(again->Page().Items.Get(1));
        QVERIFY(grid);
        QCOMPARE(grid->ColCount(), 3);
        QVERIFY(grid->ShowSum());
        QVERIFY(grid->Column(2).Sum);
        QCOMPARE(again->Page().Items.Get(0)->Caption(), QStringLiteral("收费收据"));
        QCOMPARE(again->Page().Items.Get(2)->ItemType(), quint8(itBarCode));
        TCvPrinter::SetPdfFilePrinter(QString());
    }

    // A failed export says so, leaves no file and the dialog usable.
    void failedExportLeavesTheDialogUsable()
    {
        storeLayouts({QStringLiteral("A")});
        auto d = designer();
        // The directory "missing" is never created, so the file cannot be written there.
        const QString target = m_host.dir->filePath(QStringLiteral("missing/x.mdb"));
        QString message;
        bool okEnabled = false;
        ModalScript script;
        script
            .on(named("FrmOutputWay"),
                [](QWidget *w) {
                    entry(w, QStringLiteral("A"))->setCheckState(Qt::Checked);
                    clickSoon(w, "BtnOk");
                })
            .on(ofType<QFileDialog>(), [target](QWidget *w) { chooseFile(w, target); })
            .on(ofType<QMessageBox>(),
                [&](QWidget *w) {
                    message = own(static_cast<QMessageBox *>(w)->text());
                    QTimer::singleShot(0, static_cast<QMessageBox *>(w)->button(QMessageBox::Ok),
                                       &QAbstractButton::click);
                })
            .on(named("FrmOutputWay"), [&](QWidget *w) {
                // The button comes back once the failed export has returned,
                // which a loaded machine may show a moment after the dialog.
                auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("BtnOk"));
                QElapsedTimer waited;
                waited.start();
                // Waits with qWait(), which keeps the events running that bring the button back; a
                // plain sleep would hold them up. After 5 seconds it gives up, and the check on
                // okEnabled fails.
                while (!ok->isEnabled() && waited.elapsed() < 5000)
                    QTest::qWait(20);
                okEnabled = ok->isEnabled();
                clickSoon(w, "BtnCancel");
            });
        script.start();
        d->findChild<QAction *>(QStringLiteral("MnuExport"))->trigger();
        QVERIFY(script.done());
        QVERIFY(!message.isEmpty());
        // The wording of the failure is left open; it only must not be the success message.
        QVERIFY(message != QStringLiteral("方案导出成功！"));
        QVERIFY(okEnabled);
        QVERIFY(!QFile::exists(target));
        QCOMPARE(stored(), QStringList{QStringLiteral("A")});
    }
};

// Supplies main() with a QApplication. The include after it brings in the meta-object code, which
// a Q_OBJECT class defined in a source file needs.
QTEST_MAIN(TestDesignDialogs)
#include "test_designdialogs.moc"
