#include "platform/namewatch.h"

#include <climits>

// The log is opened without FILE_SHARE_DELETE: while it is open, no one can delete it, move it
// or put another file in its place. Nothing is ever told, and nothing needs a look.

volatile std::sig_atomic_t NameWatch::changesTold = 0;

void NameWatch::countChange(int) {}

NameWatch::NameWatch(const OpenFolder &folder, NativeHandle file, const QString &name)
    : m_folder(folder.handle()), m_file(file), m_checksBeforeLook(INT_MAX)
{
    Q_UNUSED(name);
}

NameWatch::~NameWatch() = default;

SystemError NameWatch::checkNow()
{
    return look();
}

SystemError NameWatch::look()
{
    m_checksBeforeLook = INT_MAX;
    return 0;
}
