#pragma once

#include "Schema.h"
#include "frame/catalogue/Catalogue.h"
#include "platform/fakes/Fakes.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>

struct sqlite3;
#include <QVariant>

// A throwaway program folder for one test: an optional copy of a fixture tree from
// tests/fixtures, fake platform services, fresh shared state and no screens. The
// database is made on request with the same code as the database tool.
class TestProgram {
public:
    explicit TestProgram(const QString& fixture = {});
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;

    QString folder() const { return m_dir.path(); }
    QString path(const QString& relative) const;
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    // A small valid picture (BMP, any extension Qt writes) or a short WAV.
    void writePicture(const QString& relative, const QSize& size = QSize(8, 8),
                      QColor colour = Qt::red) const;
    void writeWav(const QString& relative, int milliseconds = 50) const;

    QString databasePath() const;
    void createDatabase(const QString& teacherPassword = QStringLiteral("docent"));
    void addPupils(const QList<Schema::Pupil>& pupils);
    void addPupil(const QString& klas, const QString& naam, const QVariant& wachtwoord = QVariant());
    // Reads and writes through a separate connection of the test, committed at once.
    void setData(const QString& column, const QVariant& value);
    QVariant data(const QString& column);
    QVariant pupilField(const QString& klas, const QString& naam, const QString& column);
    int pupilCount();
    void sql(const QString& statement);
    // Changes one byte inside the last page of the database file, after closing every
    // connection: with pupils added last, a page of leerlingen that the encryption's
    // check then refuses. The bytes of the damaged file are returned.
    QByteArray damageLastPage();
    QByteArray databaseBytes() const;

    FakePlatform fakes;

    // The test's own connection, kept open for the whole test.
    sqlite3* connection();
    void closeConnection();

private:
    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
};

// A screen's name for the rows of a test table.
QString screenName(Catalogue::Screen screen);

// Fires the single-shot and zero-time work queued by the screens.
void pumpEvents(int times = 3);

// What the window system has been given of a top-level window so far: the pixels it
// last received, not a fresh rendering of the widgets (that is QWidget::grab).
QImage windowPixels(QWidget* window);
// A widget rendered as it is now, and whether two images show the same pixels in a
// rectangle (formats aside).
bool samePixels(const QImage& a, const QImage& b, const QRect& area);
// How many pixels of the area are not black.
int litPixels(const QImage& image, const QRect& area);
// How well two colours set each other off, as accessibility guidelines measure it: the
// ratio of their relative luminances (sRGB), 1 to 21; text wants 4.5 or more.
double contrastRatio(QRgb a, QRgb b);
