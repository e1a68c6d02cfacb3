// ovanta-db: makes the program's database.
//
//   ovanta-db create <file> [--teacher-password TEXT] [--database-password TEXT]
//   ovanta-db sample <file> [--teacher-password TEXT] [--database-password TEXT]
#include "Schema.h"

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
    const QString dbPassword = option(QStringLiteral("--database-password"), QStringLiteral("Q7wxR4k@@p2vb"));
    const QString teacher = option(QStringLiteral("--teacher-password"), QString());
    if (args.size() != 2 || (args[0] != QLatin1String("create") && args[0] != QLatin1String("sample"))) {
        err << "usage: ovanta-db create <file> [--teacher-password TEXT] [--database-password TEXT]\n"
               "       ovanta-db sample <file> [--database-password TEXT]\n";
        return 2;
    }
    const QString file = args[1];
    QString e;
    if (args[0] == QLatin1String("create")) {
        e = Schema::createDatabase(file, dbPassword, teacher);
    } else {
        // Adds the sample pupils, making the file first (teacher password "docent")
        // when there is none yet.
        if (!QFileInfo::exists(file))
            e = Schema::createDatabase(file, dbPassword,
                                       teacher.isNull() ? QStringLiteral("docent") : teacher);
        if (e.isEmpty()) e = Schema::addPupils(file, dbPassword, Schema::samplePupils());
    }
    if (!e.isEmpty()) {
        err << "ovanta-db: " << e << "\n";
        return 1;
    }
    return 0;
}
