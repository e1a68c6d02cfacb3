/*
 * Helpers that drive the teacher's window with simulated mouse and key input, and that read the
 * test's database directly. Each input helper ends with pumpEvents, so the window's handlers have
 * run before the test checks anything. open comes first in a test: it registers the forms, creates
 * the database if it is missing, resets the teacher's step and shows the window. The readers open
 * a read-only connection of their own on every call, so they read the file itself.
 */
#include "DocentTest.h"

#include "TeacherForms.h"
#include "frame/screens/Screens.h"
#include "frame/state/Settings.h"
#include "teacher/DocentStappen.h"

#include "Schema.h"
#include "frame/data/AppSettings.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

namespace DocentTest {

// The step is kept in Settings, which all tests of one run share, so it is set back to 0 before
// each window is shown.
Form* open(TestProgram& t) {
    registerTeacherTestForms();
    if (!QFile::exists(t.databasePath())) t.createDatabase();
    Settings::get().StapDocent = 0;
    TeacherScreen* docent = Screens::Form_Docent();
    if (!docent) qFatal("the teacher's window is not registered");
    docent->Show();
    pumpEvents();
    return docent;
}

// qobject_cast gives null when the form registered as Form_Login is not a RecordingHome.
RecordingHome* home() {
    return qobject_cast<RecordingHome*>(Forms::existing(QStringLiteral("Form_Login")));
}

QStringList items(VbListBox* list) {
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

void clickRow(VbListBox* list, int row) {
    QListWidgetItem* item = list->item(row);
    if (!item) qFatal("no row %d in %s", row, qPrintable(list->objectName()));
    // Scrolling first puts the row inside the viewport, so the click at the centre of its
    // visualItemRect can land on it. The click goes to the viewport, in the viewport's
    // coordinates.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    pumpEvents();
}

void clickItem(VbListBox* list, const QString& text) {
    // indexOf takes the first exact match. -1 means the text is absent, and the run stops.
    const int row = int(items(list).indexOf(text));
    if (row < 0) qFatal("no item \"%s\" in %s", qPrintable(text), qPrintable(list->objectName()));
    clickRow(list, row);
}

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    pumpEvents();
}

void choose(Form* f, const QString& klas, const QString& naam) {
    auto* list = control<VbListBox>(f, "List_Naam_Klas");
    // Both clicks go to the same list. The pupil's name is looked up only after the click on the
    // class has been handled.
    clickItem(list, klas);
    if (!naam.isEmpty()) clickItem(list, naam);
}

void enter(VbTextBox* box) {
    QTest::keyClick(box, Qt::Key_Return);
    pumpEvents();
}

void typeAndEnter(VbTextBox* box, const QString& text) {
    QTest::keyClicks(box, text);
    enter(box);
}

void setAllSwitches(TestProgram& t, const QVariant& value) {
    QStringList sets;
    // A null value becomes SQL NULL and anything else its whole number, so -1 gives "col" = -1 for
    // every switch column. With no WHERE clause, every row of Data changes.
    const QString v = value.isNull() ? QStringLiteral("NULL") : QString::number(value.toLongLong());
    for (const QString& c : Schema::dataSwitches())
        sets << QStringLiteral("\"%1\" = %2").arg(c, v);
    t.sql(QStringLiteral("UPDATE \"Data\" SET ") + sets.join(QStringLiteral(", ")));
}

namespace {
// NULL comes back as an invalid QVariant and INTEGER as qint64. Every other storage type is read
// as UTF-8 text.
QVariant columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(st, i));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    }
}

// Runs a query on a read-only connection of the test's own; `row` sees each result row.
template <typename Fn> void query(const TestProgram& t, const char* sql, Fn&& row) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(t.databasePath()).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(t.databasePath()));
    // The connection is keyed with the program's default password before the first statement reads
    // the file.
    const QByteArray key(AppSettings::kDefaultDatabasePassword);
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        qFatal("query failed: %s", sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW)
        row(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
} // namespace

QVariantHash dataRow(const TestProgram& t) {
    QVariantHash out;
    // Only the first row by rowid is read, keyed by column name. An empty table leaves the hash
    // empty.
    query(t, "SELECT * FROM \"Data\" ORDER BY rowid LIMIT 1", [&](sqlite3_stmt* st) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            out.insert(QString::fromUtf8(sqlite3_column_name(st, i)), columnValue(st, i));
    });
    return out;
}

QStringList pupilRows(const TestProgram& t) {
    QStringList out;
    query(t, "SELECT klas, naam, Wachtwoord FROM leerlingen ORDER BY rowid", [&](sqlite3_stmt* st) {
        QStringList cells;
        for (int i = 0; i < 3; ++i) {
            const QVariant v = columnValue(st, i);
            // Null is spelt <null>, so a missing password reads differently from an empty one.
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    });
    return out;
}

QStringList enabledButtons(Form* f) {
    QStringList out;
    // Buttons are checked in the order DocentStappen::knoppen lists them, which fixes the order of
    // the result.
    for (const QString& name : DocentStappen::knoppen())
        if (f->findChild<QAbstractButton*>(name)->isEnabled()) out << name;
    return out;
}

} // namespace DocentTest
