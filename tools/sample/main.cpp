/*
 * Command-line entry point that writes the sample tree into the given folder, then reports the
 * file count, the speech mode and any problems.
 */
#include "SampleTree.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

// ovanta-sample <program-folder> [--no-speech]
//
// Writes the sample content tree beside the program. Nothing is shown on screen, so the
// pictures are drawn without a display.
int main(int argc, char** argv) {
    // This must be set before QGuiApplication is constructed, because the platform plugin is
    // picked at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr), out(stdout);

    QString folder;
    bool speech = true;
    bool understood = true;
    // The first argument not starting with "--" becomes the folder. A second such argument, or any
    // other option, leads to the usage message.
    for (const QString& a : app.arguments().mid(1)) {
        if (a == QLatin1String("--no-speech"))
            speech = false;
        else if (folder.isEmpty() && !a.startsWith(QLatin1String("--")))
            folder = a;
        else
            understood = false;
    }
    if (!understood || folder.isEmpty()) {
        err << "usage: ovanta-sample <program-folder> [--no-speech]\n";
        return 2;
    }
    if (!QDir().mkpath(folder)) {
        err << "cannot make the folder " << folder << "\n";
        return 1;
    }

    SampleTree tree(QDir(folder).absolutePath(), speech);
    const QStringList problems = tree.write();
    for (const QString& p : problems)
        err << "ovanta-sample: " << p << "\n";
    out << "Sample content written to " << QDir(folder).absolutePath() << ": " << tree.filesWritten()
        << " files, " << (tree.spoken() ? "spoken with espeak-ng" : "voices as tones") << ".\n";
    // Exit status is 2 for bad arguments, 1 when the folder can't be made or write() reports
    // problems, and 0 otherwise.
    return problems.isEmpty() ? 0 : 1;
}
