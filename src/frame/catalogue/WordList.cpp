/*
 * Reads comma-separated word lists and matches their records to the picture files of a chapter
 * folder. TextFields keeps decoded text and a cursor; next moves the cursor past one field and its
 * delimiter, so fields come out strictly in file order. ChapterContent forms the folder and
 * Nederlands.txt paths with ContentTree, lists or resolves them through Platform::content(), and
 * cuts the flat field stream into records of a fixed size, one per item.
 */
#include "frame/catalogue/WordList.h"

#include "frame/catalogue/ContentTree.h"
#include "platform/Platform.h"
#include "platform/Text1252.h"
#include "platform/TextFile.h"

namespace {
// A chapter's word list is a few kilobytes; a larger file is not one of ours.
constexpr qint64 kWordListLimit = 1024 * 1024;

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
} // namespace

TextFields::TextFields(QString text) : m_text(std::move(text)) {}

QString TextFields::decode(const QByteArray& bytes) {
    // Only a three-byte UTF-8 mark switches decoding, and the mark itself is dropped; any other
    // bytes, even valid UTF-8, are read as Windows-1252.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    return Text1252::decode(bytes);
}

TextFields TextFields::fromFile(const QString& path) {
    const std::optional<QByteArray> bytes = TextFile::readHead(path, kWordListLimit);
    // A failed read gives a TextFields over empty text, on which next always returns "".
    return bytes ? TextFields(decode(*bytes)) : TextFields();
}

// Also true past the end, so every scanning loop in next stops there without a bound of its own.
bool TextFields::atLineEnd() const {
    return m_pos >= m_text.size() || isLineEnd(m_text[m_pos]);
}

// Consumes one comma or line end, CR LF counting as one: "a\r\nb" gives "a" then "b", while
// "a\n\nb" gives "a", "" then "b".
void TextFields::skipDelimiter() {
    if (m_pos >= m_text.size()) return;
    const QChar c = m_text[m_pos++];
    if (c == QLatin1Char('\r') && m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\n')) ++m_pos;
}

QString TextFields::next() {
    while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
        ++m_pos;
    // At the end nothing is consumed, so repeated calls keep returning "".
    if (atEnd()) return {};

    QString field;
    if (m_text[m_pos] == QLatin1Char('"')) {
        // A quoted field may hold commas; a quote left open ends with its line, so one
        // stray quote cannot swallow the rest of the list.
        ++m_pos;
        while (!atLineEnd() && m_text[m_pos] != QLatin1Char('"'))
            field += m_text[m_pos++];
        // Steps over the closing quote; text between it and the next comma is dropped, so the line
        // "a,b" x,c gives a,b then c.
        if (!atLineEnd()) ++m_pos;
        while (!atLineEnd() && m_text[m_pos] != QLatin1Char(','))
            ++m_pos;
    } else {
        while (!atLineEnd() && m_text[m_pos] != QLatin1Char(','))
            field += m_text[m_pos++];
        // Leading blanks were skipped above, so only trailing ones go here and inner blanks stay.
        // A comma right before a line end gives one empty field.
        while (!field.isEmpty() && isBlank(field.back()))
            field.chop(1);
    }
    skipDelimiter();
    return field;
}

namespace ChapterContent {

// A limit of 0 or below keeps every name; otherwise the first limit names in listing order are
// kept, e.g. 15 of 30.
QStringList items(const QString& onderdelenMap, const QString& pattern, int limit) {
    QStringList names = Platform::content().list(ContentTree::chapterFile(onderdelenMap, QString()), pattern);
    if (limit > 0 && names.size() > limit) names = names.mid(0, limit);
    return names;
}

QString word(const QString& fileName) {
    // "F.bmp" gives "F"; a name of four characters or fewer gives "".
    return fileName.size() > 4 ? fileName.chopped(4) : QString();
}

QList<QStringList> readRecords(const QString& path, int itemCount, int fieldsPerItem) {
    TextFields fields = TextFields::fromFile(path);
    QList<QStringList> out;
    // Always returns itemCount records of fieldsPerItem fields each, none for itemCount 0 or
    // below, with "" once the text runs out. Records follow the field stream, not lines: with 2
    // fields, "Aap,a.bmp,Noot,n.bmp" gives two records.
    for (int i = 0; i < itemCount; ++i) {
        QStringList record;
        for (int f = 0; f < fieldsPerItem; ++f)
            record << fields.next();
        out << record;
    }
    return out;
}

QList<QStringList> wordList(const QString& onderdelenMap, int itemCount, int fieldsPerItem) {
    // The relative name is resolved to a path on disk before reading; a file that cannot be read
    // gives records of empty texts.
    const QString path = Platform::content().resolve(
        ContentTree::chapterFile(onderdelenMap, QStringLiteral("Nederlands.txt")));
    return readRecords(path, itemCount, fieldsPerItem);
}

} // namespace ChapterContent
