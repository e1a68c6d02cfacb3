// "Ovt.ini" beside the program, as a school's administrator may have written it.

#include "FuzzSupport.h"
#include "frame/data/AppSettings.h"
#include "platform/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool folder = [] {
        Platform::setProgramFolder(Fuzz::scratchFolder());
        return true;
    }();
    Q_UNUSED(folder);
    Fuzz::writeScratch(QStringLiteral("Ovt.ini"), Fuzz::bytes(data, size));
    const AppSettings s = AppSettings::load();

    // The database is never left without a password, and every port to probe is a name.
    FUZZ_CHECK(!s.databasePassword.isEmpty());
    for (const QString& port : s.serialPorts)
        FUZZ_CHECK(!port.isEmpty() && port == port.trimmed() && !port.contains(QLatin1Char(',')));
    // A value never runs on into the next line, whichever line ends the editor wrote.
    for (const QString& value : {s.databasePassword, s.teacherCodeSuffix, s.boardId})
        FUZZ_CHECK(!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')));
    return 0;
}
