#pragma once

#include "PrintContext.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qvprint {

class TLayoutStore;

// Picks one of the module's stored layouts: "打印方案".
class TFrmOpenWay : public QDialog {
    Q_OBJECT
public:
    TFrmOpenWay(TLayoutStore *store, const QString &module, const QString &current, QWidget *owner);
    bool Confirmed = false;
    QString ChosenName;

public slots:
    void OpenChosen();

private:
    QListWidget *m_list = nullptr;
};

// Names the layout to save and deletes stored ones: "保存方案".
class TFrmSaveWay : public QDialog {
    Q_OBJECT
public:
    TFrmSaveWay(TLayoutStore *store, const QString &module, const QString &current, QWidget *owner);
    bool Confirmed = false;
    QString ChosenName;

public slots:
    void SaveChosen();
    void DeleteChosen();

private:
    TLayoutStore *m_store;
    QString m_module;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
};

// Exports chosen layouts of the module into a layout file: "导出方案".
class TFrmOutputWay : public QDialog {
    Q_OBJECT
public:
    TFrmOutputWay(TLayoutStore *store, const QString &module, QWidget *owner);

public slots:
    void Export();
    void CheckAll();

private:
    TLayoutStore *m_store;
    QString m_module;
    QListWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
};

// Chooses which layouts of a layout file to import: "导入方案".
class TFrmInputWay : public QDialog {
    Q_OBJECT
public:
    TFrmInputWay(const QStringList &names, QWidget *owner);
    bool Confirmed = false;
    QStringList CheckedNames() const;

public slots:
    void Import();

private:
    QListWidget *m_list = nullptr;
};

// The open and save dialogs as the designer and the preview use them; each
// gives false on cancel.
bool ChooseLayoutToOpen(const TPrintContext &context, QWidget *owner, QString &module, QString &name);
bool ChooseNameToSave(const TPrintContext &context, QWidget *owner, const QString &module, QString &name);

// A file dialog of the library's own (never the platform's), so that every
// host and test sees the same one.
QString ChooseLayoutFile(QWidget *owner, bool save, const QString &proposed);
// The save-file dialog for a job written to a PDF file; empty on cancel.
QString ChoosePdfFile(QWidget *owner, const QString &proposed);

} // namespace qvprint
