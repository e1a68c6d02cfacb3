/*
 * Maps the content's case-blind paths, written with "\" or "/", onto the real files under the
 * program's folder. splitPath breaks a path into components and refuses "..". resolve walks the
 * components from the root, matching each against the disk without regard to case, and exists,
 * isFolder and list all go through resolve. sortNames gives one listing order, used both to pick
 * among entries that differ only in case and to order list's results.
 */
#include "platform/ContentPaths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

ContentPaths::ContentPaths(QString programFolder) : m_root(QDir::cleanPath(std::move(programFolder))) {}

bool ContentPaths::splitPath(const QString& path, QStringList& components) {
    components.clear();
    QString part;
    // Empty and "." components are dropped, so "a\\.\\b" and "/a/b/" both give [a, b]; a ".."
    // component makes the whole split fail.
    auto flush = [&]() {
        if (part.isEmpty() || part == QLatin1String(".")) {
            part.clear();
            return true;
        }
        if (part == QLatin1String("..")) return false;
        components << part;
        part.clear();
        return true;
    };
    for (QChar c : path) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/')) {
            if (!flush()) return false;
        } else {
            part += c;
        }
    }
    return flush();
}

namespace {

// The entry of dir whose name equals name without regard to case; exact match first.
QString matchEntry(const QString& dir, const QString& name) {
    // An exact name is kept without listing the folder; otherwise the case-blind matches are
    // sorted, so with "Kat.bmp" and "KAT.BMP" both present, "KAT.BMP" is chosen on every disk,
    // since upper case sorts first on a tie.
    if (QFileInfo::exists(dir + QLatin1Char('/') + name)) return name;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList hits;
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) hits << e;
    if (hits.isEmpty()) return {};
    ContentPaths::sortNames(hits);
    return hits.first();
}

} // namespace

QString ContentPaths::resolve(const QString& relative) const {
    QStringList parts;
    if (!splitPath(relative, parts)) return {};
    QString path = m_root;
    bool existing = true;
    for (const QString& p : parts) {
        if (existing) {
            const QString hit = matchEntry(path, p);
            if (!hit.isEmpty()) {
                path += QLatin1Char('/') + hit;
                continue;
            }
            // Once a component is missing, nothing below it can exist, so every later component is
            // appended as written, without listing.
            existing = false;
        }
        path += QLatin1Char('/') + p;
    }
    return path;
}

bool ContentPaths::exists(const QString& relative) const {
    const QString p = resolve(relative);
    return !p.isEmpty() && QFileInfo::exists(p);
}

bool ContentPaths::isFolder(const QString& relative) const {
    const QString p = resolve(relative);
    return !p.isEmpty() && QFileInfo(p).isDir();
}

bool ContentPaths::nameLess(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0) return c < 0;
    return a < b;
}

void ContentPaths::sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), &ContentPaths::nameLess);
}

bool ContentPaths::wildcardMatch(const QString& pattern, const QString& name) {
    // "*" any run, "?" one character; letters without regard to case.
    const int pn = pattern.size(), nn = name.size();
    int p = 0, n = 0, starP = -1, starN = 0;
    // On a mismatch after a "*", the star swallows one more name character and matching resumes
    // just after it. With "*.bmp" against "a.b.bmp", the star first takes "a", fails at "b"
    // against "m", and then grows to "a.b", after which the rest matches.
    while (n < nn) {
        if (p < pn && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pn &&
                   (pattern[p] == QLatin1Char('?') || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "Kat*" matches "Kat".
    while (p < pn && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pn;
}

QStringList ContentPaths::list(const QString& folderRelative, const QString& pattern) const {
    const QString dir = resolve(folderRelative);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return {};
    QStringList out;
    // Only files count, and the disk's order is replaced by that of sortNames.
    for (const QString& e : QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot))
        if (wildcardMatch(pattern, e)) out << e;
    sortNames(out);
    return out;
}
