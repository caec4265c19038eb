#include "engine/runfiles.h"

#include "engine/renamelog.h"

#include <cerrno>
#include <optional>

std::expected<QByteArray, SystemError> RunFiles::readLog(const QString &folder)
{
    return readWholeFile(folder, renameLogName.toString());
}

std::expected<QStringList, SystemError> RunFiles::listEntries(const QString &folder)
{
    return listAllEntries(folder);
}

namespace {

class DiskFiles final : public RunFiles
{
public:
    std::expected<void, SystemError> openLog(const QString &folder) override
    {
        closeLog();
        auto opened = AppendFile::open(folder, renameLogName.toString());
        if (!opened)
            return std::unexpected(opened.error());
        m_log.emplace(std::move(*opened));
        return {};
    }

    std::expected<void, SystemError> appendLog(const QByteArray &bytes) override
    {
        if (!m_log)
            return std::unexpected(EBADF);
        return m_log->append(bytes);
    }

    void closeLog() override { m_log.reset(); }

    RenameResult rename(const QString &folder, const QString &from, const QString &to) override
    {
        return renameInFolder(folder, from, to);
    }

private:
    std::optional<AppendFile> m_log;
};

} // namespace

std::unique_ptr<RunFiles> makeDiskFiles()
{
    return std::make_unique<DiskFiles>();
}
