#include "login/HomePanels.h"

#include "login/Form_Login.h"

HomePanels::HomePanels(Form_Login& home) : QObject(&home), m_home(home) {}

void HomePanels::Option_Hall_Grootheden_Click(int) {}
void HomePanels::Timer_Toon_Settings_Tick() {}
void HomePanels::Stemmen_Click() {}
void HomePanels::SetAnimatieSnelheid() {}
void HomePanels::Timer_Hide_Info_Tick() {}
void HomePanels::Timer_Gif_Tick() {}
void HomePanels::Volgende_Gif() {}
void HomePanels::Picture_Brevalon_Click() {}
void HomePanels::laadGif(int) {}
