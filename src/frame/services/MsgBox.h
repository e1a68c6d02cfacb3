#pragma once

#include "platform/MessageBoxes.h"

// A message box as the screens show them: the program's title "Ovt" unless one is given.
MessageBoxes::Answer MsgBox(const QString& text, MessageBoxes::Buttons buttons = MessageBoxes::Buttons::Ok,
                            MessageBoxes::Icon icon = MessageBoxes::Icon::None,
                            const QString& title = QStringLiteral("Ovt"));

// Line breaks as the screens write them into message texts.
inline const QString CR = QStringLiteral("\r");
inline const QString CRLF = QStringLiteral("\r\n");
