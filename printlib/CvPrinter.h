#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace qvprint {

// The paper number of the user-defined size.
constexpr quint16 UserPaperId = 256;

// One paper form of a printer, with its size in tenths of a millimetre.
struct TPaperFormItem {
    QString FormName;
    quint16 PaperId = 0;
    int FormWidth = 0;
    int FormHeight = 0;
    bool UserDefined = false;
    QPageSize PageSize; // what the printer is given when this form is chosen
};
using TPaperForms = QList<TPaperFormItem>;

// The forms of a list of page sizes, in their order.
TPaperForms PaperFormsOf(const QList<QPageSize> &sizes);

// The first form whose size in whole millimetres (tenths cut) equals the
// layout's page, or else the user-defined paper of the page's size cut to
// tenths of a millimetre.
TPaperFormItem MatchPaper(const TPaperForms &forms, double pageWidthMm, double pageHeightMm);

// The library's printer list: the system's printers (CUPS through Qt Print
// Support), and, when one is set, a printer that writes PDF files; the
// current printer and its paper forms.
class TCvPrinter {
public:
    TCvPrinter();

    // The printer names, the PDF file printer first when set.
    const QStringList &Printers();
    // The current printer; the default printer until one is chosen. With no
    // printer installed the SaveAsPdfName entry is the default; with
    // printers but none of them the default: NoDefaultPrinterText().
    int PrinterIndex();
    void SetPrinterIndex(int index);
    // Chooses the named printer when the list has it; false when it does not.
    bool SelectPrinter(const QString &name);
    QString PrinterName();
    // The paper forms of the current printer.
    const TPaperForms &PaperForms();
    // A printer object for the current printer, at high resolution.
    std::unique_ptr<QPrinter> MakePrinter();

    // A printer named "PDF" that writes its jobs to the file; empty removes
    // it. With it set it is the default printer.
    static void SetPdfFilePrinter(const QString &path);
    static QString PdfFilePrinter();
    static QString PdfPrinterName();
    // The text raised when no printer can be chosen.
    static QString NoDefaultPrinterText();
    // The entry that stands in the printer list when no printer is
    // installed: the job is written to a PDF file the user names.
    static QString SaveAsPdfName();
    // No system printer and no PDF file printer: only SaveAsPdfName is listed.
    static bool NoPrinterInstalled();
    // What the program says when no printer is installed.
    static QString NoPrinterText();
    // The file a job on the SaveAsPdfName entry is written to.
    void SetSaveAsPdfFile(const QString &path) { m_saveAsPdfFile = path; }

private:
    bool m_listed = false;
    QStringList m_printers;
    int m_index = -1;
    int m_formsReadFor = -1;
    TPaperForms m_forms;
    QString m_saveAsPdfFile;
};

} // namespace qvprint
