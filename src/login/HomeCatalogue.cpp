/*
 * Answers the home screen's questions about subjects and chapters from the catalogue's Login
 * screen data. indexOf turns subject texts into catalogue indexes, and every function here treats
 * index 0 as an unknown text, giving an empty result. perChapter looks a chapter up by its text
 * and, when the text is no chapter, falls back to a value all chapters share. counterpartFolder
 * and formula both go through perChapter, while chapterFolder only joins the texts.
 */
#include "login/HomeCatalogue.h"

#include "frame/catalogue/Catalogue.h"
#include "frame/catalogue/ContentTree.h"

#include <functional>

namespace {
using Catalogue::Screen;

int indexOf(const QString& subject) {
    return Catalogue::subjectIndex(Screen::Login, subject);
}

// What a chapter gives (a folder, a formula); for a text that is not one of the
// subject's chapters, what all of its chapters give alike, else nothing.
template <typename T>
T perChapter(const QString& subject, const QString& chapter,
             const std::function<T(const Catalogue::Chapter&)>& of) {
    // For a subject whose chapters all give the same value, any text yields that value. If two
    // chapters differ, or the subject has no chapters, the result is T{}, which is an empty string
    // or nullptr.
    const int vak = indexOf(subject);
    if (vak == 0) return T{};
    if (const auto c = Catalogue::chapter(Screen::Login, vak, chapter)) return of(*c);
    const QList<Catalogue::Chapter> all = Catalogue::chapters(Screen::Login, vak);
    if (all.isEmpty()) return T{};
    const T first = of(all.first());
    for (const Catalogue::Chapter& c : all)
        if (of(c) != first) return T{};
    return first;
}

const ContentTree::SwitcherFormula* formulaOfFolder(const QString& folder) {
    for (const ContentTree::SwitcherFormula& f : ContentTree::switcherFormulas())
        if (f.folder == folder) return &f;
    return nullptr;
}
} // namespace

namespace HomeCatalogue {

QStringList subjects() {
    QStringList out;
    for (int vak : Catalogue::subjectOrder(Screen::Login))
        out << Catalogue::subject(vak)->text(Screen::Login);
    return out;
}

QStringList chapters(const QString& subject) {
    QStringList out;
    if (const int vak = indexOf(subject))
        for (const Catalogue::Chapter& c : Catalogue::chapters(Screen::Login, vak))
            out << c.text;
    return out;
}

QString subjectPicture(const QString& subject) {
    return ContentTree::subjectPicture(indexOf(subject));
}

QString chapterFolder(const QString& subject, const QString& chapter) {
    // The folder is built from the texts alone, without checking that the chapter exists. (Engels,
    // Zomaar Wat) gives Engels\Standaard\, and (Nask, H1) gives Nask\H1\.
    if (subject == QLatin1String("Engels")) {
        if (chapter == QLatin1String("Zomaar Wat")) return QStringLiteral("Engels\\Standaard\\");
        return QStringLiteral("Engels\\Digischool\\") + chapter + QLatin1Char('\\');
    }
    return subject + QLatin1Char('\\') + chapter + QLatin1Char('\\');
}

QString counterpartFolder(const QString& subject, const QString& chapter) {
    // value(0) gives the first counterpart folder, or an empty string when the chapter lists none.
    return perChapter<QString>(subject, chapter,
                               [](const Catalogue::Chapter& c) { return c.counterparts.value(0); });
}

bool hasCounterparts(const QString& subject) {
    if (const int vak = indexOf(subject))
        for (const Catalogue::Chapter& c : Catalogue::chapters(Screen::Login, vak))
            if (!c.counterparts.isEmpty()) return true;
    return false;
}

const ContentTree::SwitcherFormula* formula(const QString& subject, const QString& chapter) {
    return perChapter<const ContentTree::SwitcherFormula*>(
        subject, chapter, [](const Catalogue::Chapter& c) { return formulaOfFolder(c.folder); });
}

} // namespace HomeCatalogue
