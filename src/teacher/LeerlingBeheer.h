#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// The teacher's operations on table leerlingen. Each call is one operation on the
// database (open, walk the rows in table order, act, close) and throws StoreError when
// the database fails. Classes and names compare exactly; a Null klas or naam matches
// nothing and is listed nowhere.
namespace LeerlingBeheer {

// School year written into a row typed in by hand and into a row pasted from a list.
inline const QString kSchooljaarGetypt = QStringLiteral("2013-2014");
inline const QString kSchooljaarGeplakt = QStringLiteral("2017-2022");

// Every class once, at the place of its first row.
QStringList klassen();
// The names of the class's rows in table order; a name that occurs twice is listed twice.
QStringList namenVanKlas(const QString& klas);

struct Leerling {
    bool gevonden = false;
    QString naam;
    QVariant wachtwoord; // Null: the pupil has none
};
// The first row of this pupil.
Leerling zoek(const QString& klas, const QString& naam);
bool bestaat(const QString& klas, const QString& naam);

// Appends a pupil row: class and name without their leading spaces, no password, the
// school's fixed texts and the given school year.
void voegToe(const QString& klas, const QString& naam, const QString& schooljaar);

// A pasted list in one operation: each entry is added unless a row with exactly its
// class and name (as given, blanks and all) exists already, also one added by an
// earlier entry of the list. Answers for each entry whether it was added. `voortgang`
// hears how many entries are done now and then. Nothing is added when it throws.
QVector<bool> voegLijstToe(const QList<QPair<QString, QString>>& lijst, const QString& schooljaar,
                           const std::function<void(int gedaan)>& voortgang = {});

// Deletes the pupil's first row only; false when there is none.
bool wisLeerling(const QString& klas, const QString& naam);
// Deletes every row of the class; returns how many.
int wisKlas(const QString& klas);
// Clears the password of the pupil's first row that has one; false when none has.
bool wisWachtwoord(const QString& klas, const QString& naam);

} // namespace LeerlingBeheer
