#pragma once
// "老人信息": one resident on four pages — the person, the health record,
// the relatives and the management data. Opened to admit a resident
// (edit_mode 1: the save is the admission), to edit one (edit_mode 2) or to
// view one (edit_mode 2 with the save button hidden). The bed picker and the
// caregiver picker hand their choice to the record that opened them.
// Each page is built, with the work that belongs to it alone, in its own
// file: ResidentRecordBasePage, -HealthPage, -RelativesPage, -ManagePage.
#include "ResidentStore.h"
#include "pickers/BedPicker.h"
#include "ui/FieldList.h"
#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class LineGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TChnCalendar;
class TFquery_bed;

class TFelder : public QDialog
{
    Q_OBJECT
public:
    explicit TFelder(QWidget *parent = nullptr);
    ~TFelder() override;

    // --- set by the opener before loadRecord() ---
    qint64 cur_elder_id = 0;
    int edit_mode = 0;      // 1 add, 2 edit or view
    int from_reception = 0; // 1: admitting a consultation of the reception
    qint64 reg_id = 0;      // that consultation
    // --- kept by the window ---
    qint64 chosen_bed_id = 0;
    QString care_people_names;
    QString photo_path;
    QString ill_flags;

    QTabWidget *tabs = nullptr;
    // 老人信息
    QLineEdit *e_contract = nullptr;
    QComboBox *cb_instate = nullptr;
    TChnCalendar *dt_brith = nullptr;
    QCheckBox *cb_lunar = nullptr;
    QLineEdit *e_name = nullptr;
    QComboBox *cb_sex = nullptr;
    QComboBox *e_introduce = nullptr;
    QLabel *Imag_photo = nullptr;
    QLineEdit *e_ident = nullptr;
    QLineEdit *e_card = nullptr;
    QLineEdit *e_tel = nullptr;
    QComboBox *cb_nation = nullptr;
    QComboBox *cb_position = nullptr;
    QComboBox *cb_marrige = nullptr;
    QComboBox *cb_edu = nullptr;
    QLineEdit *e_home = nullptr;
    QLineEdit *e_character = nullptr;
    QLineEdit *e_hobby = nullptr;
    QLineEdit *e_food = nullptr;
    QPlainTextEdit *m_abnorm = nullptr;
    QPlainTextEdit *m_elder = nullptr;
    // 健康档案
    QLineEdit *e_height = nullptr;
    QLineEdit *e_weight = nullptr;
    QComboBox *cb_blood = nullptr;
    QComboBox *cb_press = nullptr;
    QComboBox *cb_eye = nullptr;
    QComboBox *cb_memory = nullptr;
    QComboBox *cb_ear = nullptr;
    QComboBox *cb_sanity = nullptr;
    QLineEdit *e_pulse = nullptr;
    QComboBox *cb_relive = nullptr;
    QLineEdit *e_sensitive = nullptr;
    QLineEdit *e_drug = nullptr;
    QList<QCheckBox *> ill_boxes; // the illness list, in its order
    QPlainTextEdit *else_health = nullptr;
    // 亲属信息
    LineGrid *grid_relation = nullptr;
    QPushButton *sb_rel_add = nullptr;
    QPushButton *sb_rel_edit = nullptr;
    QPushButton *sb_rel_del = nullptr;
    // 管理信息
    QComboBox *cb_tend = nullptr;
    QLineEdit *e_people = nullptr;
    QPushButton *sb_people = nullptr;
    QComboBox *cb_fee_type = nullptr;
    QComboBox *cb_elderstate = nullptr;
    QComboBox *cb_medicare = nullptr;
    QComboBox *cb_elder_type = nullptr;
    QLineEdit *e_mansion = nullptr;
    QLineEdit *e_floor = nullptr;
    QLineEdit *e_house = nullptr;
    QLineEdit *e_bed = nullptr;
    QPushButton *sb_select = nullptr;
    QLineEdit *e_fee = nullptr;
    QDateEdit *dt_in = nullptr;
    QPlainTextEdit *m_else = nullptr;
    QPushButton *sb_save = nullptr;
    QPushButton *sb_abort = nullptr;

    // Fills the window: the relatives, and in edit_mode 2 the resident.
    void loadRecord();
    // A viewing: every field read-only, and nothing offered that would change
    // the record (save, bed, caregivers, photo, relatives).
    void setViewOnly();
    bool isViewOnly() const { return m_viewOnly; }
    // The relatives as the window keeps them until the save.
    const RelativesBatch &relativesBatch() const { return m_relatives; }
    TFquery_bed *bedPicker() const;

    // The lunar birthday "MM-DD" of a birth date; empty when it cannot be computed.
    static QString lunarBirthday(const QDate &birth);

public slots:
    bool save();              // "保存"
    void abort();             // "取消"
    // Esc and the close box leave as "取消" does: with the same question.
    void reject() override;
    void identLeft();         // leaving "身份证号"
    void choosePhoto();       // a click on the picture
    void chooseCaregivers();  // the button beside "护理员": the caregiver picker, modal
    void chooseBed();         // "选择": the bed picker
    void setCaregivers(const QString &names);
    void setChosenBed(const BedChoice &bed);
    void addRelative();
    void editRelative();
    void deleteRelative();

signals:
    void saved(qint64 id);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    struct Logged
    {
        QString word;
        std::function<QString()> text;
        QString opening;
    };
    void buildBasePage(QWidget *page);
    void buildHealthPage(QWidget *page);
    void buildRelativesPage(QWidget *page);
    void buildManagePage(QWidget *page);
    void setDefaults();
    void showRelatives();
    void loadPhoto();
    void rememberOpening();
    QString memo(QList<Logged> &fields, const QString &beforeLast = QString()) const;
    bool refuse(const QString &message, int page, QWidget *focus);
    bool commonChecks();
    bool collect(ResidentSave *s);
    QString currentIllFlags() const;

    FieldList m_base{QStringLiteral("elder_base_info")};
    FieldList m_health{QStringLiteral("elder_health_info"), QStringLiteral("elder_id")};
    QList<Logged> m_basicLog, m_healthLog, m_manageLog;
    QString m_openingFlags;
    RelativesBatch m_relatives;
    QPointer<TFquery_bed> m_bedPicker;
    bool m_loaded = false;
    bool m_viewOnly = false;
};

// The openings of the record, as the resident list and the bed list use them.
namespace ResidentRecord {
// "增加": a new resident, modeless.
TFelder *openForAdmission(QWidget *parent);
// "咨询转入住": a new resident, modeless, admitting the consultation `regId`
// of the reception, the name and the referral channel filled from it.
TFelder *openForConsultation(qint64 regId, const QString &name, const QString &introducer, QWidget *parent);
// "修改": modeless, the bed button disabled.
TFelder *openForEdit(qint64 id, QWidget *parent);
// Viewing: modal, the self-care list disabled, bed and save buttons hidden.
void view(qint64 id, QWidget *parent);
}
