#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A failure of the database: missing or locked file, wrong password, missing table or
// column. `message()` is meant for the person at the PC.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The database file "DataBase/Ovt.db": SQLite encrypted with SQLCipher. Opening it costs
// a key derivation, so the program keeps one connection for the whole run; each
// operation of a screen is one short transaction (see Database).
class Store {
public:
    static Store& instance();

    // The database file under the program's folder.
    static QString defaultPath();

    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    // Opens an existing file with its password; throws StoreError.
    void open(const QString& path, const QString& password, bool onNetworkShare = false);
    void close();
    sqlite3* handle() const { return m_db; }

    // Runs a statement without results; throws StoreError.
    void exec(const QString& sql);
    // The table's name as stored, matched without regard to case; empty if absent.
    QString tableName(const QString& name);
    // The table's columns in their stored order.
    QStringList columns(const QString& table);
    void forgetLayout();
    // Changes whenever the kept statements are dropped (close, forgetLayout).
    quint64 layoutGeneration() const { return m_layoutGeneration; }
    // A prepared "whole row by rowid" query of the table, kept for the run.
    sqlite3_stmt* rowStatement(const QString& table);
    // The same for only these columns, in this order.
    sqlite3_stmt* rowStatement(const QString& table, const QStringList& columns);

private:
    Store() = default;
    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, QString> m_tables;      // lower-case name -> stored name
    QHash<QString, QStringList> m_columns; // stored table name -> columns
    QHash<QString, sqlite3_stmt*> m_rowStatements;
    quint64 m_layoutGeneration = 0;
};

class Recordset;

// One operation on the database, as the screens write it: open the file, open a table,
// act on its rows, close. The first Database of a moment begins a transaction and its
// Close commits it, so every result is on disk as soon as the operation ends; an
// operation that an error ends before its Close leaves no half of its work behind.
class Database {
public:
    // Opens the program's database (the Store, if not yet open); throws StoreError.
    static Database open();
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&&) = delete;
    Database(const Database&) = delete;

    // A cursor over all rows of the table in table order, on the first row.
    Recordset OpenRecordset(const QString& table);
    // Ends the operation and keeps what it wrote.
    void Close();
    // Ends the operation and undoes what it wrote (also done when an error leaves it).
    void Abandon();

private:
    Database() = default;
    bool m_open = false;
    int m_exceptionsAtOpen = 0;
};

// A table cursor. Rows come in table order (the order in which they were added).
class Recordset {
public:
    Recordset(Recordset&&) noexcept;
    ~Recordset();

    bool eof() const { return m_pos >= m_rowIds.size(); }
    void MoveNext();
    void MoveFirst();
    int recordCount() const { return int(m_rowIds.size()); }

    // The column's value on the current row; a null QVariant is Null. Throws StoreError
    // for a missing column or when there is no current row.
    QVariant Field(const QString& column) const;
    bool hasColumn(const QString& column) const;
    const QString& table() const { return m_table; }

    // Editing: Edit (current row) or AddNew (a row whose columns are all Null), then
    // SetField for each column and Update. Delete removes the current row; the cursor
    // then stands on no row until it moves.
    void Edit();
    void AddNew();
    void SetField(const QString& column, const QVariant& value);
    void Update();
    void CancelUpdate();
    void Delete();
    void Close();

    qint64 rowId() const;

private:
    friend class Database;
    Recordset(QString table, QStringList columns, QVector<qint64> rowIds);
    int columnIndex(const QString& column) const;
    void fetch(int column) const;

    QString m_table;
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-case column -> index
    QVector<qint64> m_rowIds;
    qsizetype m_pos = 0;
    qint64 m_deletedRow = -1;
    enum class Mode { None, Edit, AddNew } m_mode = Mode::None;
    QHash<int, QVariant> m_pending;
    mutable qint64 m_fetched = -1;
    mutable QVector<QVariant> m_row; // the current row's values read so far
    mutable QVector<bool> m_have;    // which of m_row hold a value of row m_fetched
    mutable QVector<int> m_wanted;   // columns this cursor has read
    // The store's statement for m_wanted, while the store keeps it.
    mutable sqlite3_stmt* m_stmt = nullptr;
    mutable int m_stmtColumns = 0;
    mutable quint64 m_stmtLayout = 0;
};

// Yes/no columns: only a stored true counts; false and Null do not.
bool isTrue(const QVariant& v);
bool isFalse(const QVariant& v);
