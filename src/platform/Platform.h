#pragma once

#include "platform/Clock.h"
#include "platform/ContentPaths.h"
#include "platform/DisplayModes.h"
#include "platform/real/DecoderProcess.h"
#include "platform/MessageBoxes.h"
#include "platform/Music.h"
#include "platform/ProgramEnd.h"
#include "platform/SerialPorts.h"
#include "platform/Sound.h"
#include "platform/System.h"

#include <memory>

// The one place where the program finds the pieces that stand in for the operating
// system. Each service is created on first use with its real implementation; tests
// replace any of them with a fake before the code under test runs.
class Platform {
public:
    static Sound& sound();
    static Music& music();
    static DisplayModes& display();
    static SerialPorts& serial();
    static System& system();
    static Clock& clock();
    static RandomSource& random();
    static MessageBoxes& messageBoxes();
    static ProgramEnd& programEnd();
    static ContentPaths& content();
    // The decoder process of the pictures and waves: one for the whole run, kept when the
    // other services are replaced.
    static DecoderProcess& decoder();

    static void setSound(std::unique_ptr<Sound> s);
    static void setMusic(std::unique_ptr<Music> m);
    static void setDisplay(std::unique_ptr<DisplayModes> d);
    static void setSerial(std::unique_ptr<SerialPorts> s);
    static void setSystem(std::unique_ptr<System> s);
    static void setClock(std::unique_ptr<Clock> c);
    static void setRandom(std::unique_ptr<RandomSource> r);
    static void setMessageBoxes(std::unique_ptr<MessageBoxes> m);
    static void setProgramEnd(std::unique_ptr<ProgramEnd> e);
    static void setProgramFolder(const QString& folder);

    // The program's folder: OVANTA_HOME when set, else the executable's folder.
    static QString defaultProgramFolder();

    // Drops every service (tests, between cases).
    static void reset();
};
