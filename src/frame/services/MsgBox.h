#pragma once

#include "platform/MessageBoxes.h"

// A message box as the screens show them: the program's title "Ovt" unless one is given.
MessageBoxes::Answer MsgBox(const QString& text, MessageBoxes::Buttons buttons = MessageBoxes::Buttons::Ok,
                            MessageBoxes::Icon icon = MessageBoxes::Icon::None,
                            const QString& title = QStringLiteral("Ovt"));

class StoreError;

// A failure of the database told to the person at the PC. A damaged file is told once a
// run: every later read of it fails the same way, and the first message already says
// that nothing is stored until the file is replaced, so the screens go on quietly with
// empty lists.
void showStoreError(const StoreError& error, MessageBoxes::Icon icon = MessageBoxes::Icon::None);

// Line breaks as the screens write them into message texts.
inline const QString CR = QStringLiteral("\r");
inline const QString CRLF = QStringLiteral("\r\n");
