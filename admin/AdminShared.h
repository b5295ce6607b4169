#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QDialog;
class QTableWidget;
class QWidget;

// What the administration dialogs share: the role list, the look of their
// grids, title-click sorting and the Enter key of multi-line fields.
namespace Admin {

struct Role
{
    int id = 0;
    QString name;
    QString allright;
};
// Every role, in the order the engine gives them, optionally sorted by an
// "order by" clause (from TitleSort::orderBy()).
QList<Role> loadRoles(const QString &orderBy = QString());

// A code-filled, read-only grid with whole-row selection.
void setupGrid(QTableWidget *grid);
// Even records (the second, fourth, ...) on $00EBFDAC, the others on the grid's colour.
void shadeEvenRows(QTableWidget *grid);

// Buttons that Enter must not press behind the fields' own Enter handling.
void noDefaultButtons(QWidget *dialog);
// Runs action when Enter or Return is pressed in widget (multi-line edits included).
void onEnter(QWidget *widget, std::function<void()> action);

// A combo box that takes only a choice from its list: typed characters are
// dropped, so they can neither enter text nor pick an entry by its first letters.
// Arrows, Tab, Enter and the mouse work as usual.
void choiceOnly(QComboBox *combo);

// Sorting a grid by a click on a column title. The first click on a column sorts
// ascending, each further click on the same column switches direction; a click on
// another column starts again ascending there.
class TitleSort : public QObject
{
    Q_OBJECT
public:
    enum class Marks {
        Indicator, // the header's own sort indicator
        Arrows     // "▲" or "▼" at the end of the clicked title
    };
    // fields: the field name of each column (empty: the column does not sort).
    TitleSort(QTableWidget *grid, QStringList fields, Marks marks);
    // " order by <field>   ASC " / "   DESC ", or empty before any click.
    QString orderBy() const;
    int column() const { return m_column; }
    bool ascending() const { return m_ascending; }
    void clickTitle(int column);

signals:
    void changed();

private:
    void mark();
    QTableWidget *m_grid;
    QStringList m_fields;
    QStringList m_titles;
    Marks m_marks;
    int m_column = -1;
    bool m_ascending = true;
};

} // namespace Admin
