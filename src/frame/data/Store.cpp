#include "frame/data/Store.h"

#include "frame/data/AppSettings.h"
#include "platform/Platform.h"

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <exception>

#include <QFileInfo>
#include <sqlite3.h>

namespace {
int g_depth = 0; // open Database operations (nested ones share the transaction)

QString quoteIdent(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const QString& sql) {
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &s, nullptr) != SQLITE_OK)
            throw StoreError(QStringLiteral("Databasefout: %1").arg(lastError(db)));
    }
    ~Stmt() { sqlite3_finalize(s); }
};

void bindValue(sqlite3_stmt* s, int i, const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int64(s, i, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(s, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(s, i, v.toDouble());
        break;
    default: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant columnValue(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i)));
    }
}
} // namespace

// --- Store

Store& Store::instance() {
    static Store s;
    return s;
}

QString Store::defaultPath() {
    return Platform::content().resolve(QStringLiteral("DataBase/Ovt.db"));
}

void Store::open(const QString& path, const QString& password, bool onNetworkShare) {
    close();
    if (!QFileInfo(path).isFile())
        throw StoreError(QStringLiteral("De database is niet gevonden:\n%1\n\n"
                                        "Maak hem aan met: ovanta-db create \"%1\"")
                             .arg(QDir::toNativeSeparators(path)));
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        const QString err = db ? lastError(db) : QStringLiteral("onbekende fout");
        sqlite3_close(db);
        throw StoreError(QStringLiteral("De database kan niet worden geopend:\n%1\n(%2)").arg(path, err));
    }
    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_busy_timeout(db, 5000);
    // The first read proves the password: SQLCipher only finds out when it decrypts.
    int tables = -1;
    const auto count = [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
        return 0;
    };
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", count, &tables, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw StoreError(
            QStringLiteral("De database kan niet worden geopend:\n%1\n\n"
                           "Het wachtwoord van de database klopt niet of het bestand is beschadigd.")
                .arg(path));
    }
    // An empty file reads as a database without tables; leave it exactly as it is.
    if (tables <= 0) {
        sqlite3_close(db);
        throw StoreError(QStringLiteral("De database is leeg:\n%1\n\n"
                                        "Maak een nieuwe aan met: ovanta-db create")
                             .arg(QDir::toNativeSeparators(path)));
    }
    // Every operation commits; with a write-ahead log a commit is one append instead of
    // several flushes of a rollback journal. A killed program still loses nothing that
    // was committed; only a power cut may cost the last few operations, never the file.
    // A write-ahead log needs shared memory, which a network share cannot give: there
    // the classic journal is used, with every commit flushed.
    if (onNetworkShare) {
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    m_db = db;
    m_path = path;
    forgetLayout();
}

void Store::close() {
    forgetLayout();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    g_depth = 0;
    forgetLayout();
}

void Store::exec(const QString& sql) {
    if (!m_db) throw StoreError(QStringLiteral("De database is niet geopend."));
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw StoreError(QStringLiteral("Databasefout: %1").arg(msg));
    }
}

void Store::forgetLayout() {
    ++m_layoutGeneration;
    m_tables.clear();
    m_columns.clear();
    for (sqlite3_stmt* st : std::as_const(m_rowStatements))
        sqlite3_finalize(st);
    m_rowStatements.clear();
}

sqlite3_stmt* Store::rowStatement(const QString& table) {
    if (sqlite3_stmt* st = m_rowStatements.value(table)) return st;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoteIdent(table)).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw StoreError(QStringLiteral("Databasefout: %1").arg(lastError(m_db)));
    m_rowStatements.insert(table, st);
    return st;
}

sqlite3_stmt* Store::rowStatement(const QString& table, const QStringList& columns) {
    const QString key = table + QLatin1Char('\n') + columns.join(QLatin1Char('\n'));
    if (sqlite3_stmt* st = m_rowStatements.value(key)) return st;
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quoteIdent(c);
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                               .arg(quoted.join(QStringLiteral(", ")), quoteIdent(table))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw StoreError(QStringLiteral("Databasefout: %1").arg(lastError(m_db)));
    m_rowStatements.insert(key, st);
    return st;
}

QString Store::tableName(const QString& name) {
    if (m_tables.isEmpty() && m_db) {
        Stmt st(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        while (sqlite3_step(st.s) == SQLITE_ROW) {
            const QString t = columnValue(st.s, 0).toString();
            m_tables.insert(t.toLower(), t);
        }
    }
    return m_tables.value(name.toLower());
}

QStringList Store::columns(const QString& table) {
    auto it = m_columns.constFind(table);
    if (it != m_columns.constEnd()) return *it;
    QStringList cols;
    Stmt st(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
    while (sqlite3_step(st.s) == SQLITE_ROW)
        cols << columnValue(st.s, 1).toString();
    m_columns.insert(table, cols);
    return cols;
}

// --- Database

Database Database::open() {
    Store& store = Store::instance();
    if (!store.isOpen()) {
        const QString path = Store::defaultPath();
        store.open(path, AppSettings::current().databasePassword,
                   AppSettings::current().databaseOnNetworkShare);
    }
    Database d;
    // A savepoint per operation: the outermost one is the transaction, and an inner
    // operation that fails can be undone without undoing the one around it.
    store.exec(QStringLiteral("SAVEPOINT operation"));
    ++g_depth;
    d.m_open = true;
    d.m_exceptionsAtOpen = std::uncaught_exceptions();
    return d;
}

Database::Database(Database&& other) noexcept
    : m_open(other.m_open), m_exceptionsAtOpen(other.m_exceptionsAtOpen) {
    other.m_open = false;
}

Database::~Database() {
    if (!m_open) return;
    try {
        // Left by an error before its Close: what it wrote so far is undone, so an
        // operation is stored whole or not at all.
        if (std::uncaught_exceptions() > m_exceptionsAtOpen)
            Abandon();
        else
            Close();
    } catch (const StoreError&) {
        // The file stays as it was; nothing more can be done here.
    }
}

void Database::Close() {
    if (!m_open) return;
    m_open = false;
    if (g_depth > 0) --g_depth;
    if (Store::instance().isOpen()) Store::instance().exec(QStringLiteral("RELEASE operation"));
}

void Database::Abandon() {
    if (!m_open) return;
    m_open = false;
    if (g_depth > 0) --g_depth;
    if (Store::instance().isOpen()) {
        Store::instance().exec(QStringLiteral("ROLLBACK TO operation"));
        Store::instance().exec(QStringLiteral("RELEASE operation"));
    }
}

Recordset Database::OpenRecordset(const QString& table) {
    Store& store = Store::instance();
    const QString stored = store.tableName(table);
    if (stored.isEmpty())
        throw StoreError(QStringLiteral("De tabel \"%1\" ontbreekt in de database.").arg(table));
    QVector<qint64> ids;
    Stmt st(store.handle(), QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoteIdent(stored)));
    while (sqlite3_step(st.s) == SQLITE_ROW)
        ids << sqlite3_column_int64(st.s, 0);
    return Recordset(stored, store.columns(stored), std::move(ids));
}

// --- Recordset

Recordset::Recordset(QString table, QStringList columns, QVector<qint64> rowIds)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_rowIds(std::move(rowIds)) {
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i].toLower(), i);
    m_row.resize(m_columns.size());
    m_have.fill(false, m_columns.size());
}

Recordset::Recordset(Recordset&& o) noexcept
    : m_table(std::move(o.m_table)), m_columns(std::move(o.m_columns)), m_index(std::move(o.m_index)),
      m_rowIds(std::move(o.m_rowIds)), m_pos(o.m_pos), m_deletedRow(o.m_deletedRow), m_mode(o.m_mode),
      m_pending(std::move(o.m_pending)), m_fetched(o.m_fetched), m_row(std::move(o.m_row)),
      m_have(std::move(o.m_have)), m_wanted(std::move(o.m_wanted)), m_stmt(o.m_stmt),
      m_stmtColumns(o.m_stmtColumns), m_stmtLayout(o.m_stmtLayout) {}

Recordset::~Recordset() = default;

void Recordset::MoveNext() {
    if (m_mode != Mode::None) CancelUpdate();
    if (!eof()) ++m_pos;
}

void Recordset::MoveFirst() {
    if (m_mode != Mode::None) CancelUpdate();
    m_pos = 0;
}

bool Recordset::hasColumn(const QString& column) const {
    return m_index.contains(column.toLower());
}

int Recordset::columnIndex(const QString& column) const {
    const auto it = m_index.constFind(column.toLower());
    if (it == m_index.constEnd())
        throw StoreError(
            QStringLiteral("De kolom \"%1\" ontbreekt in de tabel \"%2\".").arg(column, m_table));
    return *it;
}

qint64 Recordset::rowId() const {
    if (eof()) throw StoreError(QStringLiteral("Er is geen huidige rij in de tabel \"%1\".").arg(m_table));
    return m_rowIds[m_pos];
}

void Recordset::fetch(int column) const {
    const qint64 id = rowId();
    if (id == m_deletedRow) throw StoreError(QStringLiteral("De rij is verwijderd."));
    if (m_fetched != id) {
        // Only columns this cursor has read ever hold a value.
        m_fetched = id;
        for (int c : std::as_const(m_wanted))
            m_have[c] = false;
    }
    if (m_have[column]) return;
    // A scan reads the same few columns on every row: convert only those, with one
    // lookup of the row, instead of every column of a wide table.
    if (!m_wanted.contains(column)) m_wanted << column;
    Store& store = Store::instance();
    if (!m_stmt || m_stmtColumns != m_wanted.size() || m_stmtLayout != store.layoutGeneration()) {
        QStringList names;
        for (int c : std::as_const(m_wanted))
            names << m_columns[c];
        m_stmt = store.rowStatement(m_table, names);
        m_stmtColumns = int(m_wanted.size());
        m_stmtLayout = store.layoutGeneration();
    }
    sqlite3_stmt* st = m_stmt;
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, id);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    for (int k = 0; k < m_wanted.size(); ++k) {
        const int c = m_wanted[k];
        if (!m_have[c]) {
            m_row[c] = found ? columnValue(st, k) : QVariant();
            m_have[c] = true;
        }
    }
    sqlite3_reset(st);
}

QVariant Recordset::Field(const QString& column) const {
    const int i = columnIndex(column);
    if (m_mode != Mode::None && m_pending.contains(i)) return m_pending.value(i);
    if (m_mode == Mode::AddNew) return QVariant();
    fetch(i);
    return m_row[i];
}

void Recordset::Edit() {
    rowId();
    m_mode = Mode::Edit;
    m_pending.clear();
}

void Recordset::AddNew() {
    m_mode = Mode::AddNew;
    m_pending.clear();
}

void Recordset::SetField(const QString& column, const QVariant& value) {
    if (m_mode == Mode::None)
        throw StoreError(QStringLiteral("Bijwerken zonder Edit of AddNew in de tabel \"%1\".").arg(m_table));
    m_pending.insert(columnIndex(column), value);
}

void Recordset::CancelUpdate() {
    m_mode = Mode::None;
    m_pending.clear();
}

void Recordset::Update() {
    sqlite3* db = Store::instance().handle();
    const QString t = QLatin1Char('"') + QString(m_table).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                      QLatin1Char('"');
    QList<int> cols = m_pending.keys();
    std::sort(cols.begin(), cols.end());
    auto quoted = [&](int i) {
        return QLatin1Char('"') + QString(m_columns[i]).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
               QLatin1Char('"');
    };
    if (m_mode == Mode::Edit) {
        const qint64 id = rowId();
        if (!cols.isEmpty()) {
            QStringList sets;
            for (int c : cols)
                sets << quoted(c) + QStringLiteral(" = ?");
            Stmt st(
                db,
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(t, sets.join(QStringLiteral(", "))));
            int b = 1;
            for (int c : cols)
                bindValue(st.s, b++, m_pending.value(c));
            sqlite3_bind_int64(st.s, b, id);
            if (sqlite3_step(st.s) != SQLITE_DONE)
                throw StoreError(QStringLiteral("Opslaan is mislukt: %1").arg(lastError(db)));
        }
        m_fetched = -1;
    } else if (m_mode == Mode::AddNew) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t);
        } else {
            QStringList names, marks;
            for (int c : cols) {
                names << quoted(c);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(t, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        Stmt st(db, sql);
        int b = 1;
        for (int c : cols)
            bindValue(st.s, b++, m_pending.value(c));
        if (sqlite3_step(st.s) != SQLITE_DONE)
            throw StoreError(QStringLiteral("Opslaan is mislukt: %1").arg(lastError(db)));
        // The new row joins the end of the table; the cursor stays where it was.
        m_rowIds << sqlite3_last_insert_rowid(db);
    } else {
        throw StoreError(QStringLiteral("Bijwerken zonder Edit of AddNew in de tabel \"%1\".").arg(m_table));
    }
    m_mode = Mode::None;
    m_pending.clear();
}

void Recordset::Delete() {
    const qint64 id = rowId();
    if (id == m_deletedRow) throw StoreError(QStringLiteral("De rij is al verwijderd."));
    sqlite3* db = Store::instance().handle();
    Stmt st(db, QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?")
                    .arg(QString(m_table).replace(QLatin1Char('"'), QLatin1String("\"\""))));
    sqlite3_bind_int64(st.s, 1, id);
    if (sqlite3_step(st.s) != SQLITE_DONE)
        throw StoreError(QStringLiteral("Verwijderen is mislukt: %1").arg(lastError(db)));
    m_deletedRow = id;
    m_fetched = -1;
}

void Recordset::Close() {
    m_mode = Mode::None;
    m_pending.clear();
    m_rowIds.clear();
    m_pos = 0;
}

bool isTrue(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toLongLong() != 0);
    }
    return v.toLongLong() != 0 || v.toDouble() != 0.0;
}

bool isFalse(const QVariant& v) {
    return !v.isNull() && v.isValid() && !isTrue(v);
}
