#include "login/ChapterBrowser.h"

#include "login/Form_Login.h"

ChapterBrowser::ChapterBrowser(Form_Login& home) : QObject(&home), m_home(home) {}

void ChapterBrowser::VoegVakkenToe() {
    for (const char* s : {"Engels", "Duits", "Nask", "Elektro", "Metaal", "Pneumatiek", "Biologie",
                          "Voeding & Gezondheid", "Technologie"})
        m_home.Combo_Vak->AddItem(QString::fromUtf8(s));
}

void ChapterBrowser::Combo_Vak_Click() {}
void ChapterBrowser::Combo_Hoofdstuk_Click() {}
void ChapterBrowser::Inlezen_Objects() {}
void ChapterBrowser::Timer_Objects_Tick() {}
