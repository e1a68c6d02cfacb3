#pragma once

#include "gotit/GotItLayout.h"

#include <QHash>
#include <QString>

class QWidget;

// Makes the controls of a layout table under `root` (the table's "" parent) and returns
// them by name. `twips`: the table's places are in twips (the settings panel).
namespace LayoutBuilder {
QHash<QString, QWidget*> build(QWidget* root, const QList<GotItLayout::Control>& table, bool twips);
} // namespace LayoutBuilder
