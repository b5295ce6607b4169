#pragma once

#include "GridList.h"
#include "LayoutStore.h"
#include "PrintContext.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QApplication;
class QDialog;

namespace qvprint {

// The library's state between its exports: the host module's name, the
// store kind, the layout store and the registered grids. Each export runs
// here; none lets an error escape: a failure is shown in the library's box
// and the export returns.
class TPrintSession {
public:
    TPrintSession();
    ~TPrintSession();

    // The one session of the loaded library.
    static TPrintSession &Instance();

    // Adopts the host's application, names the module and opens the store
    // beside the host program, creating it when missing. A second call
    // closes the first one's store and opens it again; grids stay.
    void SetInit(void *app, const char *moduleName, int dbKind, void *conn);
    void AddGrid(const char *name, int rowCount, int colCount);
    void SetGridCells(const char *name, int col, int row, const char *value);
    void ShowDesign();
    void ShowPreview();
    void ShowPrint(int showDialog);

    // Closes the store and forgets the module and the grids.
    void Clear();

    const QString &ModuleName() const { return m_moduleName; }
    int DbKind() const { return m_dbKind; }
    TLayoutStore *Store() const { return m_store.get(); }
    const TGridList &Grids() const { return m_grids; }
    QString HostFolder() const { return m_hostFolder; }
    // The folder that stands for the host program's; empty: the program's own.
    void SetHostFolder(const QString &folder) { m_hostFolderOverride = folder; }

    // Called with every window the exports open, before it runs modally
    // (lets a test drive a window the library made).
    std::function<void(QDialog *)> WindowOpened;

    // The largest grid the library takes: rows (the column names' row
    // included), columns and cells; and the longest text of a cell. A
    // grid or cell beyond them is refused with a message.
    static constexpr int MaxGridRowsHandedIn = 1'000'000;
    static constexpr int MaxGridColumnsHandedIn = 1000;
    static constexpr qint64 MaxGridCells = 20'000'000;
    static constexpr int MaxCellChars = 10'000;

private:
    TPrintContext context();
    QWidget *owner() const;
    bool ready(const char *what);
    void report(const QString &text);
    template <typename F> void guarded(F &&f);

    QString m_moduleName;
    int m_dbKind = 0;
    std::unique_ptr<TLayoutStore> m_store;
    TGridList m_grids;
    // Grids whose over-long cells were already reported.
    QSet<const TTextGrid *> m_cutGrids;
    QString m_hostFolder;
    QString m_hostFolderOverride;
};

} // namespace qvprint
