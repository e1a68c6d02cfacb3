#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class TableScan;

// The rules of the hall of fame, without a window: which result column a choice ranks,
// in which order its top three stand, how the rows of the pupils' table become the
// ranking's entries and how a place reads on the screen.
namespace Fame {

// A subject as the hall of fame offers it, from the frame's catalogue: the texts it
// shows there, which may differ from the other screens' chapter names.
struct Subject {
    int vakIndex = 0;
    QString name;   // as Combo_Vak shows it
    QString prefix; // of the result columns
    enum class ChapterBy { Position, Text, Fixed } chapterBy = ChapterBy::Position;
    QStringList chapters; // as Combo_Hoofdstuk shows them, chapter 1 first
    QList<int> numbers;   // each chapter's number, which names its result columns
    QString picture;      // under the program's folder
};

// The ten subjects in the order Combo_Vak offers them.
const QVector<Subject>& subjects();
// The subject with exactly this text; nullptr when there is none.
const Subject* subject(const QString& name);

enum class Kind { None, Dragged, Time };
// "Slepen" ranks the dragged flag, "Gamen" the time; any other text ranks nothing.
Kind kindOf(const QString& text);
inline const QString kSlepen = QStringLiteral("Slepen");
inline const QString kGamen = QStringLiteral("Gamen");

// The result column for a choice; empty when the choice names none. The chapter is
// found by its text or by its 0-based position, as the subject says.
QString column(const QString& subject, const QString& chapterText, int chapterIndex, const QString& kind);

// Which end of a time ranking the top three come from: "Normaal" the smallest values,
// "Omgekeerd" the largest.
enum class Order { None, Normal, Reversed };
Order orderOf(const QString& subject);

// A time in milliseconds as the places show it: "1 Min. 1 Sec. 250 mSec.".
QString timeLine(qint64 ms);

// What a place shows instead of a result.
inline const QString kNoEntry = QStringLiteral("-----");
inline const QString kNotApplicable = QStringLiteral("Snelheid niet van toepassing.");

// One choice as the screen's four selections give it.
struct Choice {
    QString subject;
    QString chapter;
    int chapterIndex = -1;
    QString kind;
    QString klas;
};
inline const QString kAlleKlassen = QStringLiteral("Alle klassen");

// One place of the top three.
struct Place {
    QString nameLine;
    QString timeLine;
};

} // namespace Fame

// The ranking of one choice: the rows of the pupils' table that pass the class filter
// and hold a result, sorted by value (time) or by class and name (dragged).
class FameRanking {
public:
    FameRanking() = default;
    FameRanking(Fame::Kind kind, QString klasFilter);

    // Walks table leerlingen for the choice (one database operation). Throws StoreError
    // when the database, the table or a column is missing.
    static FameRanking walk(const Fame::Choice& choice);

    Fame::Kind kind() const { return m_kind; }
    // "Alle klassen" takes every row, also one without a class; any other text only
    // the rows whose class is exactly that text.
    bool passes(const QVariant& klas) const;
    // Adds the row when it passes the filter and holds a result: a time that is not
    // Null, or a dragged flag that is true.
    void addRow(const QVariant& klas, const QVariant& naam, const QVariant& value);
    // The same for the row a scan of klas, naam and the result column stands on.
    void addScanned(const TableScan& row);
    // Puts the entries in ranking order; call once after the last row.
    void finish();

    int count() const { return int(m_entries.size()); }
    // The entries' texts smallest first (List_Fame(0)) and largest first (List_Fame(1)).
    QStringList ascending() const;
    QStringList descending() const;

    // Place 1, 2 or 3 of a time ranking in the given order; "-----" on both lines
    // when there is no entry for it. No order: nothing to show (nullopt).
    std::optional<Fame::Place> place(int nummer, Fame::Order order) const;

    // "0061250 3A Sanne" for a time, "3A Sanne" for a dragged flag; a time that does
    // not fit seven digits is written in full.
    static QString entryText(Fame::Kind kind, qint64 value, const QString& klas, const QString& naam);

private:
    struct Entry {
        qint64 value = 0;
        QString klas;
        QString naam;
        QString text; // class and name as the entry shows them
    };
    QString textOf(const Entry& e) const { return entryText(m_kind, e.value, e.klas, e.naam); }

    // The entries' texts in ranking order, made once for both lists.
    const QStringList& texts() const;

    Fame::Kind m_kind = Fame::Kind::None;
    QString m_filter;
    QByteArray m_filterUtf8;
    bool m_all = false;
    QVector<Entry> m_entries;
    mutable QStringList m_texts;
    mutable bool m_haveTexts = false;
};
