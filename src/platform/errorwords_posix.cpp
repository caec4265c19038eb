#include "platform/errorwords.h"
#include "platform/codepage.h"

#include <cstring>
#include <locale.h>

SystemErrorWords systemErrorWords(SystemError error)
{
    SystemErrorWords result;
    result.number = error;
    // The messages' language and the character set they come in, as the environment sets them.
    const locale_t user = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", locale_t(0));
    if (!user)
        return result;
    const char *words = strerror_l(error, user);
    result.words = CodePage::system().decode(QByteArray(words)).trimmed();
    freelocale(user);
    // glibc answers "Unknown error N" for a number it has no words for.
    if (result.words.endsWith(QString::number(error)))
        result.words.clear();
    return result;
}
