/*
 * Gives each test a fresh program in its own temporary directory: the fixture is copied in, global
 * forms, settings, MIDI, store and platform are reset, and fakes are installed on that directory.
 * A direct sqlite3 connection, opened lazily with the default database key, lets a test prepare
 * and inspect the database beside the program. closeConnection must run before a step that
 * replaces or rewrites the file. Free helpers compare grabbed screens and pixels.
 */
#include "TestProgram.h"

#include "frame/data/AppSettings.h"
#include "frame/data/Store.h"
#include "frame/services/Midi.h"
#include "frame/state/Settings.h"
#include "frame/toolkit/Form.h"
#include "frame/toolkit/Look.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <sqlite3.h>

namespace {
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        // Iteration order is not fixed, so the folder of every file is created first, whatever has
        // been visited so far.
        if (it.fileInfo().isDir())
            QDir(to).mkpath(rel);
        else {
            QDir(to).mkpath(QFileInfo(rel).path());
            QFile::copy(src, to + QLatin1Char('/') + rel);
        }
    }
}

sqlite3* openTestDb(const QString& path) {
    sqlite3* db = nullptr;
    // Opened read-write without create, so a missing file stops the test instead of yielding an
    // empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        qFatal("cannot open test database %s", qPrintable(path));
    const QByteArray key = QByteArray(AppSettings::kDefaultDatabasePassword);
    // The key is set before any statement runs; the busy timeout waits up to 2 s on a lock held by
    // another connection instead of failing at once.
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Quotes an identifier by doubling inner quotes: a"b becomes "a""b".
QString quote(const QString& s) {
    return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QVariant value(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    // Text and blob columns are both read as UTF-8 text.
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    }
}
} // namespace

void pumpEvents(int times) {
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

QImage windowPixels(QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!window || !screen || !window->windowHandle()) return {};
    // The grab comes from the screen, so only what is actually shown counts; the result is null
    // without a screen or before the window has a native handle.
    return screen->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool samePixels(const QImage& a, const QImage& b, const QRect& area) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // False when the area reaches past either image; both are RGB32, so alpha takes no part.
    if (!x.rect().contains(area) || !y.rect().contains(area)) return false;
    for (int j = area.top(); j <= area.bottom(); ++j)
        for (int i = area.left(); i <= area.right(); ++i)
            if (x.pixel(i, j) != y.pixel(i, j)) return false;
    return true;
}

int litPixels(const QImage& image, const QRect& area) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int j = r.top(); j <= r.bottom(); ++j)
        for (int i = r.left(); i <= r.right(); ++i)
            if ((image.pixel(i, j) & 0xFFFFFF) != 0) ++n;
    return n;
}

double contrastRatio(QRgb a, QRgb b) {
    return Look::contrast(Look::toVb(QColor(a)), Look::toVb(QColor(b)));
}

TestProgram::TestProgram(const QString& fixture) {
    if (!fixture.isEmpty())
        copyTree(QStringLiteral(OVANTA_FIXTURES) + QLatin1Char('/') + fixture, m_dir.path());
    // Forms are destroyed before the state they use is reset; AppSettings is forgotten last, after
    // the platform points at the new directory.
    Forms::destroyAll();
    Settings::reset();
    Midi::reset();
    Store::instance().close();
    Platform::reset();
    fakes = FakePlatform::install(m_dir.path());
    AppSettings::forget();
}

TestProgram::~TestProgram() {
    // The test's connection closes before the store and the rest are torn down.
    closeConnection();
    Forms::destroyAll();
    Midi::reset();
    Store::instance().close();
    Settings::reset();
    AppSettings::forget();
    Platform::reset();
}

QString TestProgram::path(const QString& relative) const {
    // Backslashes become slashes: "Pics\\a.bmp" gives "<dir>/Pics/a.bmp".
    return m_dir.path() + QLatin1Char('/') + QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void TestProgram::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(p));
    f.write(bytes);
}

void TestProgram::writePicture(const QString& relative, const QSize& size, QColor colour) const {
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).path());
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    // Always BMP content: the program's pictures are bitmaps whatever the case of the name.
    img.save(p, "BMP");
}

void TestProgram::writeWav(const QString& relative, int milliseconds) const {
    const int rate = 8000;
    // 8 kHz, 8-bit mono PCM: 500 ms gives 4000 samples.
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i)
        data.append(char(128 + ((i / 8) % 2 ? 40 : -40)));
    QByteArray wav;
    QDataStream s(&wav, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + data.size());
    s.writeRawData("WAVEfmt ", 8);
    // The fmt chunk: 16 bytes long, PCM (1), one channel, rate and byte rate 8000, block align 1,
    // 8 bits.
    s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate) << quint16(1)
      << quint16(8);
    s.writeRawData("data", 4);
    s << quint32(data.size());
    s.writeRawData(data.constData(), int(data.size()));
    writeFile(relative, wav);
}

QString TestProgram::databasePath() const {
    return path(QStringLiteral("DataBase/Ovt.db"));
}

void TestProgram::createDatabase(const QString& teacherPassword) {
    // Deriving the key of an encrypted file is slow on purpose: one fresh database is
    // made per test program and copied for each test, then given its teacher password.
    static QTemporaryDir templateDir;
    const QString templatePath = templateDir.filePath(QStringLiteral("template.db"));
    if (!QFileInfo::exists(templatePath)) {
        const QString e =
            Schema::createDatabase(templatePath, QString::fromLatin1(AppSettings::kDefaultDatabasePassword),
                                   QStringLiteral("docent"));
        if (!e.isEmpty()) qFatal("createDatabase: %s", qPrintable(e));
    }
    closeConnection();
    QDir().mkpath(QFileInfo(databasePath()).path());
    // QFile::copy does not overwrite, so the old file goes first.
    QFile::remove(databasePath());
    if (!QFile::copy(templatePath, databasePath()))
        qFatal("createDatabase: cannot copy the template database");
    // The owner may read and write the copy, so the program can open it for writing.
    QFile(databasePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A null password is stored as NULL; any other string, even an empty one, is stored as text.
    setData(QStringLiteral("wachtwoord"), teacherPassword.isNull() ? QVariant() : QVariant(teacherPassword));
}

sqlite3* TestProgram::connection() {
    if (!m_db) m_db = openTestDb(databasePath());
    return m_db;
}

void TestProgram::closeConnection() {
    // Safe to call again: m_db is null after the first close.
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

void TestProgram::addPupils(const QList<Schema::Pupil>& pupils) {
    const QString e = Schema::addPupils(connection(), pupils);
    if (!e.isEmpty()) qFatal("addPupils: %s", qPrintable(e));
}

void TestProgram::addPupil(const QString& klas, const QString& naam, const QVariant& wachtwoord) {
    addPupils({Schema::Pupil{klas, naam, wachtwoord, {}}});
}

void TestProgram::sql(const QString& statement) {
    sqlite3* db = connection();
    char* err = nullptr;
    if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("sql failed: %s (%s)", err, qPrintable(statement));
}

void TestProgram::setData(const QString& column, const QVariant& v) {
    sqlite3* db = connection();
    sqlite3_stmt* st = nullptr;
    // There is no WHERE clause, so every row of "Data" is updated.
    const QByteArray sql = QStringLiteral("UPDATE \"Data\" SET %1 = ?").arg(quote(column)).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("setData: %s", sqlite3_errmsg(db));
    // A null QVariant binds NULL, a string binds text (SQLITE_TRANSIENT copies the temporary UTF-8
    // bytes), and anything else binds an integer, e.g. true as 1.
    if (v.isNull())
        sqlite3_bind_null(st, 1);
    else if (v.typeId() == QMetaType::QString)
        sqlite3_bind_text(st, 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(st, 1, v.toLongLong());
    sqlite3_step(st);
    sqlite3_finalize(st);
}

QVariant TestProgram::data(const QString& column) {
    sqlite3* db = connection();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM \"Data\" ORDER BY rowid LIMIT 1").arg(quote(column)).toUtf8();
    QVariant out;
    // Without the column, the table or any row, the result stays a null QVariant.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = value(st, 0);
    sqlite3_finalize(st);
    return out;
}

QVariant TestProgram::pupilField(const QString& klas, const QString& naam, const QString& column) {
    sqlite3* db = connection();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM leerlingen WHERE klas = ? AND naam = ? ORDER BY rowid LIMIT 1")
            .arg(quote(column))
            .toUtf8();
    QVariant out;
    // Klas and naam are bound, not spliced into the SQL; only the column name is quoted in.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray k = klas.toUtf8(), n = naam.toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, n.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = value(st, 0);
    }
    sqlite3_finalize(st);
    return out;
}

int TestProgram::pupilCount() {
    sqlite3* db = connection();
    sqlite3_stmt* st = nullptr;
    // -1 means the count could not be read.
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM leerlingen", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

QByteArray TestProgram::databaseBytes() const {
    QFile f(databasePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray TestProgram::damageLastPage() {
    // Both the test's connection and the store's are closed so that neither holds the old page.
    closeConnection();
    Store::instance().close();
    QFile f(databasePath());
    if (!f.open(QIODevice::ReadWrite)) qFatal("damageLastPage: cannot open the database");
    // The encrypted file's pages are 1024 bytes; the middle of the last one lies in its
    // rows, away from the page's own header.
    constexpr qint64 kPage = 1024;
    // For a 5120-byte file (5 pages), at = 4 * 1024 + 512 = 4608; a one-page file gives 512, which
    // is below 1024 and fatal.
    const qint64 at = (f.size() / kPage - 1) * kPage + kPage / 2;
    if (at < kPage) qFatal("damageLastPage: the database has only one page");
    f.seek(at);
    char c = 0;
    f.getChar(&c);
    f.seek(at);
    // The XOR with a nonzero byte always changes the value read.
    f.putChar(char(c ^ 0x5A));
    f.close();
    return databaseBytes();
}

QString screenName(Catalogue::Screen screen) {
    switch (screen) {
    case Catalogue::Screen::Login:
        return QStringLiteral("Login");
    case Catalogue::Screen::GotIt:
        return QStringLiteral("GotIt");
    case Catalogue::Screen::DragIt:
        return QStringLiteral("DragIt");
    case Catalogue::Screen::AimIt:
        return QStringLiteral("AimIt");
    case Catalogue::Screen::HallOfFame:
        return QStringLiteral("HallOfFame");
    }
    // Values outside the named enumerators give an empty string.
    return {};
}
