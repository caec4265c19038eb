/*
 * Builds each file's new name from the prefix, a zero-padded number and the old extension. A step
 * turns the list position into a number with the scan's excluded positions, writes the name into
 * the context's reused buffer, then either logs it as already done or hands it to renameAndRecord.
 */
#include "engine/numberingmode.h"

#include "engine/namehelpers.h"

#include <algorithm>

FileNumber fileNumberAt(qsizetype position, qsizetype listCount, const PreScan &scan)
{
    const QList<qsizetype> &excluded = scan.excludedPositions;
    // The binary search needs the excluded positions in rising order. With 2 and 5 excluded from a
    // list of 8, position 6 gets number 4 and the greatest is 5.
    const qsizetype before = std::lower_bound(excluded.begin(), excluded.end(), position)
        - excluded.begin();
    return FileNumber{position - before, listCount - 1 - excluded.size()};
}

namespace {

qsizetype decimalWidth(qsizetype number)
{
    qsizetype width = 1;
    for (auto n = static_cast<unsigned long long>(std::max<qsizetype>(number, 0)); n >= 10; n /= 10)
        ++width;
    return width;
}

} // namespace

QString numberedName(QStringView prefix, qsizetype number, qsizetype greatestNumber,
                     QStringView extension)
{
    QString name;
    writeNumberedName(name, prefix, number, greatestNumber, extension);
    return name;
}

void writeNumberedName(QString &name, QStringView prefix, qsizetype number,
                       qsizetype greatestNumber, QStringView extension)
{
    // Built in place in one buffer: this runs for every file of a run.
    const qsizetype digits = decimalWidth(number);
    // A number longer than the greatest widens the field, so the count of zeros never goes
    // negative. Number 7 with greatest 120 gives "007".
    const qsizetype width = std::max(decimalWidth(greatestNumber), digits);
    // Neither prefix nor extension may be a view into name, whose buffer is resized and
    // overwritten here.
    name.resize(prefix.size() + width + extension.size());
    QChar *at = name.data();
    at = std::copy(prefix.begin(), prefix.end(), at);
    at = std::fill_n(at, width - digits, QChar(u'0'));
    auto n = static_cast<unsigned long long>(std::max<qsizetype>(number, 0));
    for (qsizetype i = digits - 1; i >= 0; --i, n /= 10)
        at[i] = QChar(char16_t(u'0' + n % 10));
    std::copy(extension.begin(), extension.end(), at + digits);
}

void numberingModeStep(ModeContext &context, const QString &currentName, qsizetype position,
                       qsizetype listCount, const PreScan &scan)
{
    const FileNumber number = fileNumberAt(position, listCount, scan);
    QString &newName = context.newName;
    writeNumberedName(newName, context.host.prefixText(), number.number, number.greatest,
                      GetExtension(currentName));
    // Not so for a name that is not exact: the file's own name is another.
    if (newName == currentName && context.nameIsExact) {
        context.log.appendRenamed(currentName, newName);
        ++context.outcome.renamed;
        return;
    }
    renameAndRecord(context, currentName, newName);
}
