#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// The layout of the program's database and the tool that makes it: the program itself
// never creates a table or a column.
namespace Schema {

// The sixteen yes/no switches of table Data, in their stored order.
QStringList dataSwitches();
// Every result column of table leerlingen: a time and a dragged column per chapter.
QStringList resultTimeColumns();
QStringList resultDraggedColumns();
// Every column of leerlingen, in stored order.
QStringList leerlingenColumns();

// Creates a new encrypted database file with both tables and the one Data row: the
// program open, every game and subject open, drag-first off, the board search off,
// and the teacher's password. Refuses to overwrite a file. Returns an error text or "".
QString createDatabase(const QString& path, const QString& databasePassword, const QString& teacherPassword);

struct Pupil {
    QString klas;
    QString naam;
    QVariant wachtwoord; // Null: not logged in yet
    QList<QPair<QString, QVariant>> results;
};
// Adds pupils to an existing database (opened with Store). Returns an error text or "".
QString addPupils(const QString& path, const QString& databasePassword, const QList<Pupil>& pupils);
// The same on a connection that is open already.
QString addPupils(sqlite3* db, const QList<Pupil>& pupils);
// A few classes and pupils, some with a password and results.
QList<Pupil> samplePupils();
// Adds them to a database that has no pupils yet; refuses one that has.
QString addSamplePupils(const QString& path, const QString& databasePassword);
// Stores the teacher's password in the settings row.
QString setTeacherPassword(const QString& path, const QString& databasePassword,
                           const QString& teacherPassword);
} // namespace Schema
