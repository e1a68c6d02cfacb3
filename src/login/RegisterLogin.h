#pragma once

// Registers the home screen and the game menu.
void registerLoginForms();
