#pragma once

#include <QString>
#include <QStringList>

// The program's folder and the content tree below it.
//
// The content was written for a file system that ignores letter case and separates
// folders with "\": paths here may use "\" or "/", and every component is matched
// without regard to case ("\geluiden\MIDI\" finds "Geluiden/MIDI"). A ".." component
// is refused, so no path can leave the program's folder.
class ContentPaths {
public:
    explicit ContentPaths(QString programFolder);

    const QString& programFolder() const { return m_root; }

    // The real path of a file or folder under the program's folder, in the case the
    // disk has it. A path that does not exist resolves its existing part and keeps
    // the rest as written. Empty when the path is refused.
    QString resolve(const QString& relative) const;
    bool exists(const QString& relative) const;
    bool isFolder(const QString& relative) const;

    // Names in a folder that match a wildcard pattern ("*.bmp", "Vogel ??.BMP"),
    // without regard to case, files only, in the listing order of sortNames().
    QStringList list(const QString& folderRelative, const QString& pattern) const;

    // The one listing order of the program: names compared without regard to case,
    // ties broken by the exact text, so the order never depends on the disk.
    static void sortNames(QStringList& names);
    static bool nameLess(const QString& a, const QString& b);
    static bool wildcardMatch(const QString& pattern, const QString& name);

    // Splits a path written with "\" or "/" into its components; false on "..".
    static bool splitPath(const QString& path, QStringList& components);

private:
    QString m_root;
};
