/*
 * Chooses the language of messages: the C locale stands, otherwise LANGUAGE's first entry goes
 * before the locale's name.
 */
#include "platform/process.h"

QString languageOfMessages(const QString &messages)
{
    if (messages == u"C" || messages == u"POSIX" || messages.startsWith(u"C."))
        return QStringLiteral("C");
    const QString preferred = qEnvironmentVariable("LANGUAGE").section(u':', 0, 0);
    return preferred.isEmpty() ? messages.section(u'.', 0, 0) : preferred;
}
