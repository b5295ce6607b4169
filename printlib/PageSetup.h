#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qvprint {

class TPrintScene;

// The layout's name, paper size and margins, and the module's default mark:
// "页面设置". OK writes them into the layout once every value is sound.
class TFrmPageSetup : public QDialog {
    Q_OBJECT
public:
    TFrmPageSetup(TPrintScene &layout, bool nameEditable, bool defaultChecked, QWidget *owner);

    bool Confirmed = false;
    bool DefaultChecked = false;

    // The paper entry matching the size, 0 ("用户自定义纸张") when none.
    static int PaperIndexFor(double widthMm, double heightMm);
    static QStringList PaperNames();

public slots:
    void Confirm();
    void MatchPaper();
    void PaperChosen(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TPrintScene &m_layout;
    bool m_nameEditable;
    QLineEdit *m_name = nullptr;
    QComboBox *m_paper = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_margins[4] = {};
    QCheckBox *m_default = nullptr;
};

} // namespace qvprint
