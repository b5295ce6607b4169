#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qvprint {

class TLayoutStore;

// The print dialog: printer, optionally another stored layout of the
// module, page range, copies, scale and the page filter. It prints nothing
// itself; its caller reads the results after it closes.
class TFrmPrint : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPrint(QWidget *owner = nullptr);

    // Inputs, set before Prepare.
    bool AllowLayoutChoice = false;
    TLayoutStore *Store = nullptr;
    QString LayoutName;
    QString ModuleName;
    int PageCount = 1;
    int CurrentPage = 1;

    // Fills the controls from the inputs; run before showing.
    void Prepare();

    // Results.
    bool Confirmed = false;
    int FromPage = 1;
    int ToPage = 1;
    int Copies = 1;
    int PageFilter = 0;
    int ScalePercent = 100;
    QString PrinterName;
    QString ChosenLayout;

    int CopiesPosition() const { return m_copiesPos; }
    int ScalePosition() const { return m_scalePos; }

public slots:
    void Confirm();
    void LayoutChosen(int index);

private:
    // An edit with an up-down control held within its limits.
    struct UpDown {
        QLineEdit *edit = nullptr;
        int *position = nullptr;
        int minimum = 1;
        int maximum = 1;
    };
    void heldWithinLimits(const UpDown &u);
    void step(const UpDown &u, int delta);
    QWidget *upDownRow(UpDown &u, QLineEdit *edit, int *position, int minimum, int maximum, const char *name);
    void rangeChecked();

    QComboBox *m_printers = nullptr;
    QLabel *m_noPrinter = nullptr;
    QGroupBox *m_wayGroup = nullptr;
    QComboBox *m_ways = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_range = nullptr;
    QRadioButton *m_current = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_copies = nullptr;
    QLineEdit *m_scale = nullptr;
    QComboBox *m_filter = nullptr;
    UpDown m_copiesUpDown;
    UpDown m_scaleUpDown;
    int m_copiesPos = 1;
    int m_scalePos = 100;
};

} // namespace qvprint
