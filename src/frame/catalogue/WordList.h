#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The comma-separated text of the content's word lists ("Nederlands.txt") and of
// DragIt's information files, read one field at a time.
//
// A field ends at a comma or at a line end (CR LF, LF or CR); blanks before and after
// it are dropped, and a field in double quotes is taken without them and may hold
// commas. An empty line is an empty field. The files are Windows-1252 text; one that
// starts with a UTF-8 byte-order mark (as some editors save it) is read as UTF-8.
class TextFields {
public:
    explicit TextFields(QString text = {});
    // A missing or unreadable file gives no fields at all; of a file larger than any
    // word list only the lines of its first megabyte are read.
    static TextFields fromFile(const QString& path);
    static QString decode(const QByteArray& bytes);

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The next field; "" once the text is used up.
    QString next();

private:
    bool atLineEnd() const;
    void skipDelimiter();

    QString m_text;
    qsizetype m_pos = 0;
};

// The items of a chapter folder and their records in its word list.
namespace ChapterContent {
// Names of the files in "\Afbeeldingen\DirectX\" + onderdelenMap that match the
// pattern, in the program's one listing order, at most limit of them (0: all).
QStringList items(const QString& onderdelenMap, const QString& pattern, int limit);
// An item's word: its file name without the last four characters (".bmp").
QString word(const QString& fileName);
// The records of the folder's "Nederlands.txt" for itemCount items, fieldsPerItem
// fields each, in item order. Records the file lacks (or a missing file) come back as
// empty texts; records after the last item are not read.
QList<QStringList> wordList(const QString& onderdelenMap, int itemCount, int fieldsPerItem);
// The same from a file by its full path.
QList<QStringList> readRecords(const QString& path, int itemCount, int fieldsPerItem);
} // namespace ChapterContent
