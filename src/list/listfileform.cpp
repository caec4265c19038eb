/*
 * Builds the strings a list file is made of. The file name and header line are returned as new
 * strings, while entry lines are appended to the caller's text; none of them adds a line end.
 */
#include "list/listfileform.h"

#include "engine/namehelpers.h"
#include "pane/folderpath.h"
#include "platform/text.h"

#include <iterator>

QString completeListFileName(QStringView text)
{
    const QString ending = QStringLiteral(".txt");
    if (textEndsWith(text, ending))
        return text.toString();
    return text.toString() + ending;
}

QString listHeaderLine(const QString &folderPath, const QString &pattern)
{
    return asOneLine(joinPath(folderPath, pattern) + QStringLiteral("文件清单："));
}

void appendListEntryLine(QString &text, qsizetype position, QStringView name, bool withExtension)
{
    // The number's digits from the last, into a buffer wide enough for any qsizetype.
    char16_t digits[24];
    // Digits are stored backwards from the buffer's end, so they read forwards: position 11
    // becomes 12, storing '2' and then '1' before it.
    char16_t *first = std::end(digits);
    for (unsigned long long number = static_cast<unsigned long long>(position) + 1; number;
         number /= 10)
        *--first = char16_t(u'0' + number % 10);
    text.append(reinterpret_cast<const QChar *>(first), std::end(digits) - first);
    text.append(u'.');
    const QStringView shown = withExtension ? name : baseNameOf(name);
    if (holdsLineEnd(shown)) [[unlikely]]
        text.append(asOneLine(shown.toString()));
    else
        text.append(shown);
}
