/*
 * Opens the database for reading, copies the named fields from the first row of table Data, then
 * closes it.
 */
#include "gotit/SettingsRow.h"

#include "frame/data/Store.h"

namespace SettingsRow {

QHash<QString, QVariant> read(const QStringList& columns) {
    QHash<QString, QVariant> out;
    Database db = Database::open(Database::Access::Read);
    Recordset rs = db.OpenRecordset(QStringLiteral("Data"));
    // With no row the hash stays empty, so any lookup in it gives a null QVariant.
    if (!rs.eof())
        for (const QString& c : columns)
            out.insert(c, rs.Field(c));
    rs.Close();
    db.Close();
    return out;
}

} // namespace SettingsRow
