// Ovanta: starts the application and hands over to the start-up dialog, whose load is
// the program's start-up sequence.
#include "Registration.h"
#include "frame/data/AppSettings.h"
#include "frame/screens/Form_Speelbaar.h"
#include "frame/screens/Form_Splash.h"
#include "frame/services/EndProgram.h"
#include "frame/state/Settings.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

namespace {
// How long after the first window is made the decoders are started.
constexpr int kDecodersAfterMs = 300;
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ovanta"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.138"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);

    // The one command-line word: the whole line must be exactly "NoResChange".
    const QStringList args = QCoreApplication::arguments().mid(1);
    Settings::get().NoResChange = args.size() == 1 && args.first() == QLatin1String("NoResChange");

    Platform::serial().setConfiguredPorts(AppSettings::current().serialPorts);
    EndProgram::installSignalHandlers();

    registerFrameForms();
    registerSubsystemForms();

    Form_Speelbaar::startProgram();
    // The decoders of the pictures and sounds start once the first window is up: each
    // start costs a processor a tenth of a second, which beside the program's own start
    // would hold up the first window. A file asked before then starts its decoder at once.
    QTimer::singleShot(kDecodersAfterMs, [] { Platform::decoder().start(); });
    return app.exec();
}
