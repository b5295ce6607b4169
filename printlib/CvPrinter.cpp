/*
 * Keeps a list of printers to choose from, turns the chosen one's papers into paper forms and
 * makes the QPrinter for a job. Each part is fetched on first use: the list is read once per
 * object, the index starts from the default printer, and the forms are read again when the index
 * changes. The PDF file path is static, so the objects share it, and it has to be set before an
 * object first reads its list to appear there.
 */
#include "CvPrinter.h"

#include "PrintError.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace qvprint {

namespace {
// An empty path means that no PDF file printer is set.
QString &pdfFilePath()
{
    static QString path;
    return path;
}

bool isPdfPrinter(const QString &name)
{
    // Without the path test, a system printer called "PDF" would be taken for the file printer.
    return !pdfFilePath().isEmpty() && name == TCvPrinter::PdfPrinterName();
}

// The papers a PDF file can take: the common standard sizes.
QList<QPageSize> pdfPageSizes()
{
    QList<QPageSize> sizes;
    for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
                                     QPageSize::Legal, QPageSize::Executive, QPageSize::Envelope10})
        sizes << QPageSize(id);
    return sizes;
}
} // namespace

TPaperForms PaperFormsOf(const QList<QPageSize> &sizes)
{
    TPaperForms forms;
    for (const QPageSize &size : sizes) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        TPaperFormItem form;
        form.FormName = size.name().left(64);
        form.PaperId = quint16(size.windowsId());
        // Rounded, not cut: Letter, 215.9 mm wide, gives 2159 even if the product falls just below
        // it.
        form.FormWidth = int(std::lround(mm.width() * 10));
        form.FormHeight = int(std::lround(mm.height() * 10));
        form.UserDefined = form.PaperId == UserPaperId;
        form.PageSize = size;
        forms << form;
    }
    return forms;
}

TPaperFormItem MatchPaper(const TPaperForms &forms, double pageWidthMm, double pageHeightMm)
{
    for (const TPaperFormItem &form : forms) {
        // The integer division cuts the tenths: 2159 becomes 215, so a page 215 mm wide matches,
        // and one of 215.9 or 216 mm does not.
        if (form.FormWidth / 10 == pageWidthMm && form.FormHeight / 10 == pageHeightMm)
            return form;
    }
    TPaperFormItem user;
    user.FormName = QStringLiteral("用户自定义纸张");
    user.PaperId = UserPaperId;
    // The bounds keep the product within an int, at 10,000,000 or less. A width of 210.57 mm
    // becomes 2105, that is 210.5 mm.
    user.FormWidth = int(std::trunc(qBound(0.0, pageWidthMm, 1e6) * 10));
    user.FormHeight = int(std::trunc(qBound(0.0, pageHeightMm, 1e6) * 10));
    user.UserDefined = true;
    // ExactMatch keeps Qt from putting a standard size in place of one that is nearly equal.
    user.PageSize = QPageSize(QSizeF(user.FormWidth / 10.0, user.FormHeight / 10.0), QPageSize::Millimeter,
                              user.FormName, QPageSize::ExactMatch);
    return user;
}

TCvPrinter::TCvPrinter() = default;

void TCvPrinter::SetPdfFilePrinter(const QString &path)
{
    pdfFilePath() = path;
}

QString TCvPrinter::PdfFilePrinter()
{
    return pdfFilePath();
}

QString TCvPrinter::PdfPrinterName()
{
    return QStringLiteral("PDF");
}

QString TCvPrinter::NoDefaultPrinterText()
{
    return QStringLiteral("没有选定默认打印机，请在打印对话框中选择一台打印机。");
}

QString TCvPrinter::SaveAsPdfName()
{
    return QStringLiteral("保存为PDF文件");
}

bool TCvPrinter::NoPrinterInstalled()
{
    return pdfFilePath().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty();
}

QString TCvPrinter::NoPrinterText()
{
    return QStringLiteral("本机没有安装打印机。打印内容可以保存为PDF文件。");
}

const QStringList &TCvPrinter::Printers()
{
    // Filled once, so that an index already chosen keeps naming the same printer.
    if (!m_listed) {
        m_listed = true;
        if (!pdfFilePath().isEmpty())
            m_printers << PdfPrinterName();
        m_printers << QPrinterInfo::availablePrinterNames();
        if (m_printers.isEmpty())
            m_printers << SaveAsPdfName();
    }
    return m_printers;
}

int TCvPrinter::PrinterIndex()
{
    if (m_index < 0) {
        const QStringList &names = Printers();
        QString wanted = pdfFilePath().isEmpty() ? QPrinterInfo::defaultPrinterName() : PdfPrinterName();
        if (names == QStringList{SaveAsPdfName()})
            wanted = SaveAsPdfName();
        const int i = wanted.isEmpty() ? -1 : int(names.indexOf(wanted));
        // The throw comes before m_index is set, so the next call searches again.
        if (i < 0)
            throw TPrintError(NoDefaultPrinterText());
        m_index = i;
    }
    return m_index;
}

void TCvPrinter::SetPrinterIndex(int index)
{
    if (index >= 0 && index < Printers().size())
        m_index = index;
}

bool TCvPrinter::SelectPrinter(const QString &name)
{
    // Searches the list without asking PrinterIndex, so a printer can be chosen even when there is
    // no default one.
    const int i = name.isEmpty() ? -1 : int(Printers().indexOf(name));
    if (i < 0)
        return false;
    m_index = i;
    return true;
}

QString TCvPrinter::PrinterName()
{
    return Printers().at(PrinterIndex());
}

const TPaperForms &TCvPrinter::PaperForms()
{
    const int index = PrinterIndex();
    if (m_formsReadFor == index)
        return m_forms;
    // Noted before the query, so a printer that reports no papers is not asked again on the next
    // call.
    m_formsReadFor = index;
    const QString name = Printers().at(index);
    const bool pdf = isPdfPrinter(name) || name == SaveAsPdfName();
    const QList<QPageSize> sizes = pdf ? pdfPageSizes() : QPrinterInfo::printerInfo(name).supportedPageSizes();
    // A printer that reports no papers, or more than 256, keeps the previous list.
    if (!sizes.isEmpty() && sizes.size() <= 256)
        m_forms = PaperFormsOf(sizes);
    return m_forms;
}

std::unique_ptr<QPrinter> TCvPrinter::MakePrinter()
{
    const QString name = PrinterName();
    const bool saveAsPdf = name == SaveAsPdfName() && !QPrinterInfo::availablePrinterNames().contains(name);
    if (saveAsPdf && m_saveAsPdfFile.isEmpty())
        throw TPrintError(NoPrinterText());
    if (isPdfPrinter(name) || saveAsPdf) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Set explicitly, so that a file name without the .pdf ending still gets PDF output.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(saveAsPdf ? m_saveAsPdfFile : pdfFilePath());
        return printer;
    }
    return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
}

} // namespace qvprint
