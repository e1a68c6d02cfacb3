#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>

// The teacher's switches GotIt reads from the one row of table Data, in one short
// operation. A missing row reads as all Null; a failing database throws StoreError.
namespace SettingsRow {
QHash<QString, QVariant> read(const QStringList& columns);
} // namespace SettingsRow
