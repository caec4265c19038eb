// One headless rename run of each mode, on the disk and in memory (tmpfs), beside the floor (a
// C program in bench/ that does only what the job needs: one readdir pass, a sort, one
// renameat2 relative to the folder and one log write per file) and Debian's perl rename and mmv.
// Quillmark runs in C.UTF-8, zh_CN.UTF-8 and zh_CN.GBK. Every tool gets a fresh folder of the
// same names in each round; the order of the tools turns from round to round, and each ratio
// is taken within its round, then the median of the rounds' ratios is shown with their spread.
// mmv cannot number: in the numbering rows it renames every file to another prefix, the same
// renames without the numbers.

#include "benchsupport.h"

#include <cstdio>

namespace {

struct Tool
{
    std::string label;
    std::string locale;
    // The command for n files of names.
    std::function<std::vector<std::string>(const std::string &folder, size_t n, size_t longest)>
        command;
};

struct Mode
{
    const char *label;
    bench::Names (*names)(int count);
    std::vector<std::string> quillmarkArguments;
    std::vector<std::string> floorArguments;
    std::string perlExpression; // %W: number width, %L: longest name
    std::vector<std::string> mmvArguments; // none: mmv has no such mode
};

bench::Names countedNames(int count)
{
    bench::Names names;
    for (int i = 1; i <= count; ++i)
        names.push_back(std::to_string(i) + ".JPG");
    return names;
}

std::string substituted(std::string text, size_t width, size_t longest)
{
    for (size_t at; (at = text.find("%W")) != std::string::npos;)
        text.replace(at, 2, std::to_string(width));
    for (size_t at; (at = text.find("%L")) != std::string::npos;)
        text.replace(at, 2, std::to_string(longest));
    return text;
}

size_t digits(size_t n)
{
    size_t width = 1;
    while (n >= 10) {
        n /= 10;
        ++width;
    }
    return width;
}

struct Figures
{
    std::vector<double> seconds, ratios, cpuRatios, mmvRatios, peaks;
    size_t renamed = 0;
};

// The goal at 100 000 files and more: at most 1.05 x the floor on the disk, 1.10 on tmpfs, and
// ahead of every peer of the same run. "met", or the first part missed.
std::string verdict(double ratio, double limit, const std::vector<std::pair<std::string, double>> &peers)
{
    char text[64];
    if (ratio > limit) {
        std::snprintf(text, sizeof text, "over %.2f", limit);
        return text;
    }
    for (const auto &[peer, peerRatio] : peers) {
        if (ratio >= peerRatio)
            return "behind " + peer;
    }
    return "met";
}

} // namespace

int main()
{
    const std::string floorProgram = bench::besideThis("floor");
    const std::string quillmark = bench::quillmark();

    const std::vector<Mode> modes = {
        {"replace", bench::cameraNames, {"--replace", "cad", "nuv"}, {"replace", "cad", "nuv"},
         "s/cad/nuv/gi", {"*cad*.JPG", "#1nuv#2.JPG"}},
        {"number", bench::cameraNames, {"--number", "img"}, {"number", "img"},
         "our $n; $_ = sprintf(\"img%0%Wd.JPG\", $n++)", {"autocad_*.JPG", "img#1.JPG"}},
        {"fill", countedNames, {"--fill", "0"}, {"fill", "0"},
         "$_ = (\"0\" x (%L - length)) . $_", {}},
    };
    const auto places = bench::places();

    std::printf("rename run: seconds, ratio to the floor (median of %d per-round ratios), peak "
                "memory (MiB)\n",
                bench::rounds(7));
    std::printf("(cpu: the same ratio of user and system time, which a busy disk disturbs least;\n"
                " goal, from 100 000 files: at most 1.05 x the floor on ext4 and 1.10 on tmpfs, ahead of\n"
                " perl rename and mmv, judged on the wall time and on the cpu time)\n");
    std::printf("(spread: the lowest and highest per-round ratio; x mmv: the median per-round ratio to\n"
                " mmv's wall time, where mmv runs)\n");
    std::printf("%7s %-6s %-8s %-22s %9s %8s %-11s %8s %7s %9s %8s  %-18s %s\n", "files", "fs",
                "mode", "tool", "seconds", "x floor", "spread", "cpu x", "x mmv", "peak MiB",
                "renamed", "goal (wall)", "goal (cpu)");
    for (const int count : bench::sizes()) {
        for (const auto &[place, base] : places) {
            for (const Mode &mode : modes) {
                const bench::Names names = mode.names(count);
                size_t longest = 0;
                for (const std::string &n : names)
                    longest = std::max(longest, n.size());
                const size_t width = digits(names.size() - 1);

                std::vector<Tool> tools;
                tools.push_back({"floor", "C.UTF-8", [&](const std::string &folder, size_t, size_t) {
                                     std::vector<std::string> c = {floorProgram, folder};
                                     c.insert(c.end(), mode.floorArguments.begin(),
                                              mode.floorArguments.end());
                                     return c;
                                 }});
                for (const char *locale : {"C.UTF-8", "zh_CN.UTF-8", "zh_CN.GBK"}) {
                    tools.push_back({std::string("quillmark ") + locale, locale,
                                     [&](const std::string &folder, size_t, size_t) {
                                         std::vector<std::string> c = {quillmark, "rename", folder,
                                                                       "--pattern", "*.JPG"};
                                         c.insert(c.end(), mode.quillmarkArguments.begin(),
                                                  mode.quillmarkArguments.end());
                                         return c;
                                     }});
                }
                // Too many names for one command line: perl rename reads them from ls, which
                // sorts them as the shell's glob would.
                tools.push_back({"perl rename", "C.UTF-8",
                                 [&](const std::string &, size_t, size_t) {
                                     return std::vector<std::string>{
                                         "sh", "-c",
                                         "ls | rename '"
                                             + substituted(mode.perlExpression, width, longest)
                                             + "'"};
                                 }});
                size_t mmvAt = 0; // none
                if (!mode.mmvArguments.empty()) {
                    mmvAt = tools.size();
                    tools.push_back({"mmv", "C.UTF-8", [&](const std::string &, size_t, size_t) {
                                         std::vector<std::string> c = {"mmv", "--"};
                                         c.insert(c.end(), mode.mmvArguments.begin(),
                                                  mode.mmvArguments.end());
                                         return c;
                                     }});
                }

                std::vector<Figures> figures(tools.size());
                for (int round = 0; round < bench::rounds(7); ++round) {
                    std::vector<double> seconds(tools.size()), cpu(tools.size());
                    for (size_t k = 0; k < tools.size(); ++k) {
                        const size_t t = (k + size_t(round)) % tools.size(); // turn the order
                        bench::Scratch folder(base);
                        folder.fill(names);
                        if (place == "ext4")
                            ::sync(); // the disk starts each tool quiet
                        const bench::Measured m = bench::run(
                            tools[t].command(folder.path(), names.size(), longest),
                            folder.path(), tools[t].locale);
                        if (round == 0)
                            figures[t].renamed = bench::changedNames(names, folder.names());
                        seconds[t] = m.seconds;
                        cpu[t] = m.cpuSeconds;
                        figures[t].seconds.push_back(m.seconds);
                        figures[t].peaks.push_back(m.peakMiB);
                    }
                    for (size_t t = 0; t < tools.size(); ++t) {
                        figures[t].ratios.push_back(seconds[t] / seconds[0]);
                        figures[t].cpuRatios.push_back(cpu[t] / cpu[0]);
                        if (mmvAt)
                            figures[t].mmvRatios.push_back(seconds[t] / seconds[mmvAt]);
                    }
                }
                const double limit = place == "ext4" ? 1.05 : 1.10;
                std::vector<std::pair<std::string, double>> wallPeers, cpuPeers;
                for (size_t t = 0; t < tools.size(); ++t) {
                    if (tools[t].label == "perl rename" || tools[t].label == "mmv") {
                        wallPeers.emplace_back(tools[t].label, bench::median(figures[t].ratios));
                        cpuPeers.emplace_back(tools[t].label, bench::median(figures[t].cpuRatios));
                    }
                }
                for (size_t t = 0; t < tools.size(); ++t) {
                    const Figures &f = figures[t];
                    const bool judged = count >= 100000 && tools[t].label.starts_with("quillmark");
                    const double ratio = bench::median(f.ratios);
                    const double cpuRatio = bench::median(f.cpuRatios);
                    char spread[32], toMmv[16] = "";
                    std::snprintf(spread, sizeof spread, "%.2f-%.2f",
                                  *std::min_element(f.ratios.begin(), f.ratios.end()),
                                  *std::max_element(f.ratios.begin(), f.ratios.end()));
                    if (mmvAt)
                        std::snprintf(toMmv, sizeof toMmv, "%.2f", bench::median(f.mmvRatios));
                    std::printf("%7d %-6s %-8s %-22s %9.4f %8.2f %-11s %8.2f %7s %9.1f %8zu  %-18s "
                                "%s%s\n",
                                count, place.c_str(), mode.label, tools[t].label.c_str(),
                                bench::median(f.seconds), ratio, spread, cpuRatio, toMmv,
                                *std::max_element(f.peaks.begin(), f.peaks.end()), f.renamed,
                                judged ? verdict(ratio, limit, wallPeers).c_str() : "",
                                judged ? verdict(cpuRatio, limit, cpuPeers).c_str() : "",
                                f.renamed != figures[0].renamed ? "  (differs from the floor)"
                                                                : "");
                }
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
