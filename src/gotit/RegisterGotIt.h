#pragma once

// Registers GotIt's window and its settings panel.
void registerGotItForms();
