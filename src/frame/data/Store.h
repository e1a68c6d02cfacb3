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

// A failure of the database: missing or locked file, wrong password, damaged file,
// missing table or column, a file that cannot be written. `message()` is meant for the
// person at the PC: it names the file and says what to do.
class StoreError : public std::runtime_error {
public:
    enum class Cause {
        Other,
        Missing,  // the file or its folder is not there, or holds no tables
        Password, // the database password does not open the file
        Damaged,  // the file is damaged: nothing more is written to it this run
        Busy,     // another program or PC held the file longer than the busy wait, or
                  // keeps it in a write-ahead log on a network share
        ReadOnly, // the file can be read but what was asked needs writing
        Gone,     // the file was deleted or replaced while the program had it open
    };
    explicit StoreError(const QString& message, Cause cause = Cause::Other)
        : std::runtime_error(message.toStdString()), m_message(message), m_cause(cause) {}
    const QString& message() const { return m_message; }
    Cause cause() const { return m_cause; }

private:
    QString m_message;
    Cause m_cause;
};

// The database file "DataBase/Ovt.db": SQLite encrypted with SQLCipher. Opening it costs
// a key derivation, so the program keeps one connection for the whole run; each
// operation of a screen is one short transaction (see Database).
class Store {
public:
    static Store& instance();

    // The database file under the program's folder.
    static QString defaultPath();
    // What the person at the PC reads about a damaged database file, and what to do.
    static QString damagedMessage(const QString& path);

    // How long an operation waits, in all, for another program or PC that holds the file.
    static constexpr int kBusyTimeoutMs = 5000;
    // Tests shorten the wait; 0 or less puts the program's own wait back.
    static void setBusyTimeoutForTests(int ms);
    static int busyTimeout();

    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    // Opens an existing file with its password; throws StoreError. A file that can be
    // read but not written opens all the same: readOnlyMessage() then says why.
    void open(const QString& path, const QString& password, bool onNetworkShare = false);
    void close();
    sqlite3* handle() const { return m_db; }

    // Why nothing can be stored in the open file; empty when it can be written.
    const QString& readOnlyMessage() const { return m_readOnlyMessage; }
    bool mayWrite() const;
    // Throws the StoreError that says why nothing may be written, if anything says so.
    void refuseWriteIfNeeded();

    // Runs a statement without results; throws StoreError.
    void exec(const QString& sql, bool writing = false);
    // The table's name as stored, matched without regard to case; empty if absent.
    QString tableName(const QString& name);
    // The table's columns in their stored order.
    QStringList columns(const QString& table);
    // The column's name as stored in the table; throws StoreError when it is absent.
    QString columnName(const QString& table, const QString& column);
    void forgetLayout();
    // Changes whenever the kept statements are dropped (close, forgetLayout).
    quint64 layoutGeneration() const { return m_layoutGeneration; }
    // A prepared statement kept for the run (reset before it is handed out).
    sqlite3_stmt* statement(const QString& sql);

    // The error of the last call on the connection as the person at the PC should read
    // it. A damaged file is remembered, so nothing more is written to it.
    StoreError failure(int code, bool writing);

private:
    friend class Database;
    Store() = default;
    // Before an operation that may write: a file deleted or replaced under the program
    // is noticed; the whole file is checked once a run, so a damaged file is never
    // written on top of (it is marked damaged instead); the journal asked for is set up,
    // again at every such operation until it holds.
    void beforeWriting();
    void setUpJournal();
    // Inside a writing transaction on a network share: another program may have turned
    // the file to a write-ahead log since the journal was set up.
    void confirmJournal();
    // Asks for the write-ahead log or the classic journal without waiting for other
    // programs; `held` says whether the mode asked for holds. Returns SQLite's answer.
    int switchJournal(bool toLog, bool* held);
    // Whether the connection keeps the file in a write-ahead log.
    bool inLog();
    // Whether the connection writes a log that is no longer the one beside the file: it
    // was deleted or replaced (a cleaning script, a careless copy) while the program ran.
    // What goes into it is read by no other program, and lost when the program ends.
    bool logDetached();
    // Brings all that the log holds into the file; true when it is all there.
    bool foldLog();
    // Before an operation that may write: a log that is no longer beside the file is left
    // (all it holds goes into the file) and set up afresh; while another program has the
    // file open that cannot be done, and nothing is written until it can.
    void keepLog();
    StoreError logLostError();
    // Whether the path still names the file the connection has open; when it does not,
    // the file is marked gone.
    bool stillThere();
    StoreError damagedError();
    StoreError goneError();

    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_readOnlyMessage;
    bool m_onNetworkShare = false;
    // A read or a check found the file damaged: nothing more is written to it.
    bool m_damaged = false;
    bool m_checked = false;
    bool m_gone = false;
    // The journal asked for (by m_onNetworkShare) is in force on the connection.
    bool m_journalHeld = false;
    // On a network share the file is still in write-ahead-log mode: nothing is written
    // until the switch to the classic journal holds.
    bool m_logOnShare = false;
    // The log is no longer beside the file and could not be set up afresh: nothing is
    // written until it can.
    bool m_logLost = false;
    // The file the connection has open, as the system named it at the opening.
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
    QHash<QString, QString> m_tables;      // lower-case name -> stored name
    QHash<QString, QStringList> m_columns; // stored table name -> columns
    QHash<QString, sqlite3_stmt*> m_statements;
    quint64 m_layoutGeneration = 0;
};

class Recordset;
class TableScan;

// One operation on the database, as the screens write it: open the file, open a table,
// act on its rows, close. The first Database of a moment begins a transaction and its
// Close commits it, so every result is on disk as soon as the operation ends; an
// operation that an error ends before its Close leaves no half of its work behind.
class Database {
public:
    // An operation that may write takes the file's write lock at its start, so that it
    // waits for another writer instead of failing halfway; a read shares the file.
    enum class Access { Read, Write };

    // Opens the program's database (the Store, if not yet open); throws StoreError.
    static Database open(Access access = Access::Write);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&&) = delete;
    Database(const Database&) = delete;

    // A cursor over all rows of the table in table order, on the first row.
    Recordset OpenRecordset(const QString& table);
    // These columns of every row of the table in table order, read with one statement:
    // the fast way through a whole table when no row is edited.
    TableScan Scan(const QString& table, const QStringList& columns);
    // Ends the operation and keeps what it wrote; throws StoreError (and keeps nothing
    // of this operation) when the file refuses the commit.
    void Close();
    // Ends the operation and undoes what it wrote (also done when an error leaves it).
    void Abandon();

private:
    Database() = default;
    bool m_open = false;
    bool m_writing = false;
    quint64 m_session = 0; // the opening of the file this operation belongs to
    int m_exceptionsAtOpen = 0;
    int m_changesAtOpen = 0; // the connection's count of changed rows when it began
};

// A table cursor. Rows come in table order (the order in which they were added).
class Recordset {
public:
    Recordset(Recordset&&) noexcept;
    ~Recordset();

    bool eof() const { return m_pos >= m_rowIds.size(); }
    void MoveNext();
    int recordCount() const { return int(m_rowIds.size()); }

    // The column's value on the current row; a null QVariant is Null. Throws StoreError
    // for a missing column, when there is no current row or when the row cannot be read.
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

// A walk through a whole table with one statement: next() moves to the next row (false
// after the last one), the values are those of the columns asked for, by position.
class TableScan {
public:
    TableScan(TableScan&& other) noexcept;
    ~TableScan();
    TableScan(const TableScan&) = delete;

    // Throws StoreError when a row cannot be read.
    bool next();
    bool isNull(int column) const;
    bool isInteger(int column) const;
    // The value as text, as a whole number (0 for Null) and as a QVariant (Null: null).
    QString text(int column) const;
    qint64 number(int column) const;
    QVariant value(int column) const;
    // Whether the value is exactly this text (UTF-8), without making a string of it.
    bool textIs(int column, const QByteArray& utf8) const;

private:
    friend class Database;
    explicit TableScan(sqlite3_stmt* statement) : m_stmt(statement) {}
    sqlite3_stmt* m_stmt; // its own, finalised with the scan
    bool m_done = false;
};

// Yes/no columns: only a stored true counts; false and Null do not.
bool isTrue(const QVariant& v);
bool isFalse(const QVariant& v);
