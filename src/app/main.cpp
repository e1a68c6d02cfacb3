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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ovanta"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.138"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);

    // The one command-line word: the whole line must be exactly "NoResChange".
    const QStringList args = QCoreApplication::arguments().mid(1);
    Settings::get().NoResChange = args.size() == 1 && args.first() == QLatin1String("NoResChange");

    // The decoder of the pictures and sounds starts beside the program's own start, so it
    // is ready when the first screen asks for its pictures.
    Platform::decoder().start();
    Platform::serial().setConfiguredPorts(AppSettings::current().serialPorts);
    EndProgram::installSignalHandlers();

    registerFrameForms();
    registerSubsystemForms();

    Form_Speelbaar::startProgram();
    return app.exec();
}
