// ovanta-db: makes the program's database.
//
//   ovanta-db create <file> --teacher-password TEXT [--database-password TEXT]
//   ovanta-db sample <file> [--teacher-password TEXT] [--database-password TEXT]
//   ovanta-db teacher-password <file> --teacher-password TEXT [--database-password TEXT]
#include "Schema.h"

#include "frame/data/AppSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    auto option = [&](const QString& name, const QString& fallback) {
        const int i = args.indexOf(name);
        if (i < 0 || i + 1 >= args.size()) return fallback;
        const QString v = args.at(i + 1);
        args.remove(i, 2);
        return v;
    };
    const QString dbPassword = option(QStringLiteral("--database-password"),
                                      QString::fromLatin1(AppSettings::kDefaultDatabasePassword));
    const QString teacher = option(QStringLiteral("--teacher-password"), QString());
    const QStringList commands = {QStringLiteral("create"), QStringLiteral("sample"),
                                  QStringLiteral("teacher-password")};
    if (args.size() != 2 || !commands.contains(args[0])) {
        err << "usage: ovanta-db create <file> --teacher-password TEXT [--database-password TEXT]\n"
               "       ovanta-db sample <file> [--teacher-password TEXT] [--database-password TEXT]\n"
               "       ovanta-db teacher-password <file> --teacher-password TEXT [--database-password "
               "TEXT]\n";
        return 2;
    }
    // SQLCipher leaves a file without a key unencrypted: the pupils' passwords would lie
    // open on the share.
    if (dbPassword.isEmpty()) {
        err << "ovanta-db: the database password is empty; the file would not be encrypted. "
               "Give one with --database-password TEXT (the same as Password= in Ovt.ini).\n";
        return 1;
    }
    // Without a stored password the teacher's access code is the code suffix alone, a
    // text anyone can read in the README: a new or changed password is never left out.
    if (args[0] != QLatin1String("sample") && teacher.isEmpty()) {
        err << "ovanta-db: " << args[0]
            << " needs the teacher's password: give it with --teacher-password TEXT. Without one the "
               "teacher's access code would be the code suffix alone (CodeSuffix in Ovt.ini).\n";
        return 1;
    }
    const QString file = args[1];
    QString e;
    if (args[0] == QLatin1String("create")) {
        e = Schema::createDatabase(file, dbPassword, teacher);
    } else if (args[0] == QLatin1String("teacher-password")) {
        e = Schema::setTeacherPassword(file, dbPassword, teacher);
    } else {
        // Adds the sample pupils, making the file first (teacher password "docent")
        // when there is none yet; a school's own pupils are never mixed with them.
        if (!QFileInfo::exists(file))
            e = Schema::createDatabase(file, dbPassword,
                                       teacher.isNull() ? QStringLiteral("docent") : teacher);
        if (e.isEmpty()) e = Schema::addSamplePupils(file, dbPassword);
    }
    if (!e.isEmpty()) {
        err << "ovanta-db: " << e << "\n";
        return 1;
    }
    return 0;
}
