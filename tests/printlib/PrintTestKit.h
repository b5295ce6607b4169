#pragma once

// Shared helpers of the print library's tests: the receipt fixture, PDF
// reading through poppler-utils, and answering message boxes through the
// tests' one modal driver.

#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace printtest {

// The receipt rows: 17 fee items of 1 .. 17 yuan, a header row first.
inline QList<QStringList> receiptRows(int count = 17)
{
    QList<QStringList> rows;
    rows << QStringList{QStringLiteral("序号"), QStringLiteral("交费项目"), QStringLiteral("交费金额"),
                        QStringLiteral("交费状态"), QStringLiteral("备注")};
    for (int i = 1; i <= count; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("项目%1").arg(i), QString::number(i),
                            QStringLiteral("交付"), QString()};
    return rows;
}

// Text read back from a PDF as it was written: Qt's PDF writer names some
// ideographs of the CJK fonts by the radicals that share their glyphs
// ("⻚" for "页", "⾦" for "金"). Compatibility forms fold them back; the
// radicals supplement has no such forms and takes a small table.
inline QString foldRadicals(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    static const QList<QPair<QChar, QChar>> supplement = {
        {QChar(0x2EDA), QChar(0x9875)}, // 页
        {QChar(0x2EC4), QChar(0x897F)}, // 西
        {QChar(0x2ED4), QChar(0x95E8)}, // 门
        {QChar(0x2EE9), QChar(0x9EC4)}, // 黄
        {QChar(0x2EC6), QChar(0x89D2)}, // 角
    };
    for (const auto &[radical, ideograph] : supplement)
        text.replace(radical, ideograph);
    return text;
}

// Runs a poppler tool and gives its standard output.
inline QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return foldRadicals(QString::fromUtf8(p.readAllStandardOutput()));
}

// The text of one page (from 1), laid out as on the page.
inline QString pdfPageText(const QString &pdf, int page)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

inline QString pdfText(const QString &pdf)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

inline int pdfPages(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The first page's size in points.
inline QSizeF pdfPageSize(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Words with their boxes (points), from pdftotext -bbox.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};
inline QList<Word> pdfWords(const QString &pdf, int page = 1)
{
    const QString html = runTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    QList<Word> words;
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        words << Word{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()};
    }
    return words;
}

inline double ptToMm(double pt)
{
    return pt * 25.4 / 72.0;
}

// A copy of a text on the heap. Texts read from the shared library's
// windows may point into the library's image, which is gone once the host
// unloads it; tests that compare such texts after the job keep copies.
inline QString own(const QString &text)
{
    return QString(text.unicode(), text.size());
}

// How long these tests wait for a window: the library's windows lay out
// their pages before they show.
constexpr int kModalWaitMs = 20000;

// What a message box said, for a test that answers it with OK.
struct BoxRecord {
    QString caption;
    QString text;
    bool seen = false;
};
// The answer that keeps the box's caption and text and clicks OK; a window
// other than a message box is named in the text and closed.
inline std::function<void(QWidget *)> answerBox(BoxRecord *record)
{
    return [record](QWidget *w) {
        record->seen = true;
        record->caption = own(w->windowTitle());
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            record->text = own(box->text());
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
        } else {
            record->text = QStringLiteral("<not a message box: %1>").arg(w->objectName());
            w->close();
        }
    };
}

// Copies the layouts of a program folder (the layout file and its
// defaults) into another, the test's own program folder.
inline void copyLayouts(const QString &from, const QString &to)
{
    QVERIFY2(QFile::copy(from + QStringLiteral("/qvPrint.mdb"), to + QStringLiteral("/qvPrint.mdb")),
             "the demo home's layouts are built beside the demo database");
    QDir().mkpath(to + QStringLiteral("/parameter"));
    QFile::remove(to + QStringLiteral("/parameter/printcfg.ini"));
    QVERIFY(QFile::copy(from + QStringLiteral("/parameter/printcfg.ini"), to + QStringLiteral("/parameter/printcfg.ini")));
}

inline void clickChild(QWidget *window, const char *name)
{
    auto *b = window->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

} // namespace printtest
