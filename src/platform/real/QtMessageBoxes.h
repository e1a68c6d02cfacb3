/*
 * Declares the Qt QMessageBox implementation of MessageBoxes.
 */
#pragma once

#include "platform/MessageBoxes.h"

class QtMessageBoxes : public MessageBoxes {
public:
    Answer show(const Request& request) override;
};
