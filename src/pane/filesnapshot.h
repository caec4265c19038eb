#pragma once
// The file list as a snapshot: the files of one folder that match one pattern, in the user's
// locale order without regard to case. It is read again only when the folder or the pattern is
// set or refresh() is called; between those, position i always gives the same name.

#include "pane/nameorder.h"
#include "platform/folderlisting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class FileSnapshot
{
public:
    // Sets the folder (taken to the folder path format) and reads it again.
    void setFolder(const QString &folder);
    // The same with the folder's files taken from a reading of it made just now, so that the
    // folder is not read twice for one change.
    void setFolder(const QString &folder, FolderListing listing);
    // Sets the pattern text, handed on unchanged, and reads the folder again.
    void setPattern(const QString &pattern);
    // Reads the folder again; a folder that cannot be read gives an empty list.
    void refresh();

    QString folderPath() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    qsizetype count() const { return qsizetype(m_names.size()); }
    // The name at position, or an empty text outside the list.
    QString name(qsizetype position) const;
    // The same into name, reusing its room where it can.
    void readName(qsizetype position, QString &name) const;
    QStringList names() const;

private:
    void take(FolderListing listing);

    QString m_folder;
    QString m_pattern;
    // The listed names' bytes as the folder gave them (the reading's own block when it holds
    // mostly listed names), and where each name sits, in the list's order.
    QByteArray m_block;
    std::vector<NameInBlock> m_names;
};

// Sorts names in ascending text order of the user's locale without regard to case; names equal
// under that order keep a fixed order among themselves. Digits compare as characters.
void sortByLocale(QStringList &names);
