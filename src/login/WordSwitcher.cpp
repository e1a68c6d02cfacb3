#include "login/WordSwitcher.h"

#include "login/Form_Login.h"

WordSwitcher::WordSwitcher(Form_Login& home) : QObject(&home), m_home(home) {}

void WordSwitcher::PFW_Alles() {}
