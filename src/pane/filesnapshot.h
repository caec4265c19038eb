#pragma once
// The file list as a snapshot: the files of one folder that match one pattern, in the user's
// locale order without regard to case. It is read again only when the folder or the pattern is
// set or refresh() is called; between those, position i always gives the same name.

#include <QString>
#include <QStringList>

class FileSnapshot
{
public:
    // Sets the folder (taken to the folder path format) and reads it again.
    void setFolder(const QString &folder);
    // Sets the pattern text, handed on unchanged, and reads the folder again.
    void setPattern(const QString &pattern);
    // Reads the folder again; a folder that cannot be read gives an empty list.
    void refresh();

    QString folderPath() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    qsizetype count() const { return m_names.size(); }
    QString name(qsizetype position) const { return m_names.value(position); }
    const QStringList &names() const { return m_names; }

private:
    QString m_folder;
    QString m_pattern;
    QStringList m_names;
};

// Sorts names in ascending text order of the user's locale without regard to case; names equal
// under that order keep a fixed order among themselves. Digits compare as characters.
void sortByLocale(QStringList &names);
