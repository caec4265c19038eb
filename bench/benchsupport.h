#pragma once
// Small helpers the benchmark programs share: scratch folders of empty files made and removed
// with bare system calls, outside commands run with their wall time and peak memory, the
// window's showing of a folder timed, and rounds of a piece of work beside its peer with the
// median of per-round ratios.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench {

using Names = std::vector<std::string>;

inline double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double seconds(const std::function<void()> &work)
{
    const double start = now();
    work();
    return now() - start;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Interleaved rounds of a piece of work and its peer, so that what disturbs the machine falls on
// both alike: each one's seconds a round, and the work's over the peer's.
struct Paired
{
    std::vector<double> work, peer, ratios;
};

// Runs work() then peer() rounds times; each answers the seconds it took.
inline Paired pairedRounds(int rounds, const std::function<double()> &work,
                           const std::function<double()> &peer)
{
    Paired figures;
    for (int round = 0; round < rounds; ++round) {
        const double w = work();
        const double p = peer();
        figures.work.push_back(w);
        figures.peer.push_back(p);
        figures.ratios.push_back(w / p);
    }
    return figures;
}

// The seconds the window takes to show folder, from the change until its event loop is idle.
// show(other) comes first, so that this showing reads the folder anew.
inline double showingSeconds(const std::function<void(const QString &)> &show,
                             const QString &other, const QString &folder)
{
    show(other);
    QCoreApplication::processEvents();
    return seconds([&] {
        show(folder);
        QCoreApplication::processEvents();
    });
}

// A camera's names, autocad_000000.JPG on: the replace runs find "cad" in every one.
inline Names cameraNames(int count)
{
    Names names;
    char buffer[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "autocad_%06d.JPG", i);
        names.emplace_back(buffer);
    }
    return names;
}

// The names in folder, hidden ones left out, in the order the folder lists them.
inline Names namesIn(const std::string &folder)
{
    Names result;
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                result.emplace_back(e->d_name);
        closedir(d);
    }
    return result;
}

// A fresh folder under base, removed with everything in it when it goes.
class Scratch
{
public:
    explicit Scratch(const std::string &base)
    {
        std::string templ = base + "/qmbench-XXXXXX";
        if (!mkdtemp(templ.data())) {
            std::perror(base.c_str());
            std::exit(1);
        }
        m_path = templ;
    }
    ~Scratch() { removeAll(); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    const std::string &path() const { return m_path; }
    QString qpath() const { return QFile::decodeName(QByteArray::fromStdString(m_path)); }

    void fill(const Names &names) const
    {
        const int dir = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        for (const std::string &name : names) {
            const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        ::close(dir);
    }

    // The names in the folder now, hidden ones left out.
    Names names() const { return namesIn(m_path); }

private:
    void removeAll()
    {
        // Every entry is a plain file: no walk, no stat.
        const int dir = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        if (DIR *d = dir < 0 ? nullptr : fdopendir(::dup(dir))) {
            while (const dirent *e = readdir(d))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                    ::unlinkat(dir, e->d_name, 0);
            closedir(d);
        }
        if (dir >= 0)
            ::close(dir);
        ::rmdir(m_path.c_str());
    }

    std::string m_path;
};

// How many names of after were not among before: the files a tool renamed.
inline size_t changedNames(const Names &before, Names after)
{
    Names sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    size_t changed = 0;
    for (const std::string &name : after)
        if (name != "QuillmarkLog.txt"
            && !std::binary_search(sortedBefore.begin(), sortedBefore.end(), name))
            ++changed;
    return changed;
}

struct Measured
{
    double seconds = 0;
    double peakMiB = 0; // the command's own peak resident memory, or its children's if greater
    int status = 0;
    double cpuSeconds = 0; // user and system time: what a busy shared disk disturbs least
};

// A program built beside the benchmarks (the floor, the launcher).
inline std::string besideThis(const char *name)
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, size_t(n)) : std::string("./x");
    return path.substr(0, path.rfind('/') + 1) + name;
}

// Runs program with arguments in folder, LC_ALL set to locale (unless empty), standard input
// from /dev/null, standard output to outputFile (else discarded), standard error discarded.
// It goes through bench/measure.c, which times it and takes its peak memory.
inline Measured run(const std::vector<std::string> &argv, const std::string &folder,
                    const std::string &locale, const std::string &outputFile = std::string())
{
    static const std::string launcher = besideThis("measure");
    static const std::string resultFile = "/tmp/quillmark-bench-" + std::to_string(getpid());
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "LC_", 3) == 0 || std::strncmp(*e, "LANG=", 5) == 0
            || std::strncmp(*e, "LANGUAGE=", 9) == 0)
            continue;
        environment.emplace_back(*e);
    }
    if (!locale.empty())
        environment.push_back("LC_ALL=" + locale);
    std::vector<char *> envp, args;
    for (std::string &e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = {launcher, resultFile};
    argvCopy.insert(argvCopy.end(), argv.begin(), argv.end());
    for (std::string &a : argvCopy)
        args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = outputFile.empty() ? std::string("/dev/null") : outputFile;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    Measured m;
    m.status = -1;
    pid_t pid = 0;
    if (posix_spawn(&pid, launcher.c_str(), &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (FILE *result = std::fopen(resultFile.c_str(), "r")) {
            long peakKiB = 0;
            if (std::fscanf(result, "%lf %ld %d %lf", &m.seconds, &peakKiB, &m.status,
                            &m.cpuSeconds)
                == 4)
                m.peakMiB = double(peakKiB) / 1024.0;
            std::fclose(result);
            std::remove(resultFile.c_str());
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (m.status != 0 && m.status != 3)
        std::fprintf(stderr, "warning: %s ended with status %d\n", argv[0].c_str(), m.status);
    return m;
}

inline std::string quillmark()
{
    const char *fromEnv = std::getenv("QUILLMARK_EXECUTABLE");
    return fromEnv && *fromEnv ? fromEnv : "build/quillmark";
}

// Where the scratch folders go: the disk's and the memory file system's, as bench/run found
// them.
inline std::string diskBase() { const char *d = std::getenv("BENCH_DISK"); return d ? d : "/var/tmp"; }
inline std::string tmpfsBase() { const char *d = std::getenv("BENCH_TMPFS"); return d ? d : "/dev/shm"; }

// The places asked for: "ext4" (the disk) and "tmpfs", or the one BENCH_PLACES names.
inline std::vector<std::pair<std::string, std::string>> places()
{
    const char *only = std::getenv("BENCH_PLACES");
    std::vector<std::pair<std::string, std::string>> result;
    if (!only || !*only || std::strcmp(only, "tmpfs") != 0)
        result.emplace_back("ext4", diskBase());
    if (!only || !*only || std::strcmp(only, "ext4") != 0)
        result.emplace_back("tmpfs", tmpfsBase());
    return result;
}

// The sizes asked for: 300 000 files only in the full run.
inline std::vector<int> sizes()
{
    if (const char *given = std::getenv("BENCH_SIZES"); given && *given) {
        std::vector<int> chosen; // "1000,100000": these alone
        for (const char *p = given; *p;) {
            chosen.push_back(std::atoi(p));
            while (*p && *p != ',')
                ++p;
            if (*p)
                ++p;
        }
        return chosen;
    }
    const char *full = std::getenv("BENCH_FULL");
    if (full && *full && std::strcmp(full, "0"))
        return {1000, 10000, 100000, 300000};
    return {1000, 10000, 100000};
}

// Interleaved rounds per figure: BENCH_ROUNDS, else five (seven for the rename runs, whose
// goals sit within the machine's noise).
inline int rounds(int usual = 5)
{
    const char *given = std::getenv("BENCH_ROUNDS");
    const int n = given ? std::atoi(given) : 0;
    return n > 0 ? n : usual;
}

} // namespace bench
