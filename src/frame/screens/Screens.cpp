/*
 * Looks up each screen by its registered name through Forms::touch, which creates it on first
 * touch. The typed accessors narrow the result with qobject_cast, so they return nullptr both when
 * the name yields no form and when the form lacks the expected interface.
 */
#include "frame/screens/Screens.h"

namespace Screens {
Form* Form_Speelbaar() {
    return Forms::touch(QStringLiteral("Form_Speelbaar"));
}
Form* Form_Start() {
    return Forms::touch(QStringLiteral("Form_Start"));
}
Form* Form_Stoppen() {
    return Forms::touch(QStringLiteral("Form_Stoppen"));
}
HomeScreen* Form_Login() {
    return qobject_cast<HomeScreen*>(Forms::touch(QStringLiteral("Form_Login")));
}
Form* Form_Menu() {
    return Forms::touch(QStringLiteral("Form_Menu"));
}
HallOfFameScreen* Form_HaOfFa() {
    return qobject_cast<HallOfFameScreen*>(Forms::touch(QStringLiteral("Form_HaOfFa")));
}
TeacherScreen* Form_Docent() {
    return qobject_cast<TeacherScreen*>(Forms::touch(QStringLiteral("Form_Docent")));
}
DrillScreen* Form_Fma() {
    return qobject_cast<DrillScreen*>(Forms::touch(QStringLiteral("Form_Fma")));
}
DrillScreen* Form_UIR() {
    return qobject_cast<DrillScreen*>(Forms::touch(QStringLiteral("Form_UIR")));
}
DrillScreen* Form_PUI() {
    return qobject_cast<DrillScreen*>(Forms::touch(QStringLiteral("Form_PUI")));
}
Form* Form_Game() {
    return Forms::touch(QStringLiteral("Form_Game"));
}
Form* Form_AimIt() {
    return Forms::touch(QStringLiteral("Form_AimIt"));
}
DragItScreen* Form_DragIt() {
    return qobject_cast<DragItScreen*>(Forms::touch(QStringLiteral("Form_DragIt")));
}

QList<DrillScreen*> drills() {
    QList<DrillScreen*> out;
    // Touches all three drill windows, creating any not yet made, and keeps them in the order Fma,
    // UIR, PUI. A missing one is skipped, so the list holds zero to three entries.
    for (DrillScreen* d : {Form_Fma(), Form_UIR(), Form_PUI()})
        if (d) out << d;
    return out;
}
} // namespace Screens
