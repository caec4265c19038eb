// The undo of a replace run over every file, on the disk and in memory (tmpfs), in C.UTF-8,
// zh_CN.UTF-8 and zh_CN.GBK, beside the floor of an undo (bench/floor.c's "undo": read the log,
// take its last block's renamed entries, rename each back newest first with renameat2 relative
// to the folder, one log write per file) over a log the same run wrote. In each round every
// tool gets a fresh folder renamed by the same run in its locale (not timed); the order of the
// tools turns from round to round, each ratio is taken within its round against the floor of
// the same locale, then the median of the rounds' ratios is shown with their spread.

#include "benchsupport.h"

#include <cstdio>

namespace {

struct Tool
{
    std::string label;
    std::string locale;
    bool floor;
};

struct Figures
{
    std::vector<double> seconds, ratios, cpuRatios, peaks;
    size_t restored = 0;
};

} // namespace

int main()
{
    const std::string floorProgram = bench::besideThis("floor");
    const std::string quillmark = bench::quillmark();
    const std::vector<std::string> locales = {"C.UTF-8", "zh_CN.UTF-8", "zh_CN.GBK"};
    std::vector<Tool> tools;
    for (const std::string &locale : locales) {
        tools.push_back({"floor (" + locale + " log)", locale, true});
        tools.push_back({"quillmark " + locale, locale, false});
    }

    std::printf("undo of a replace run: seconds, ratio to the floor over the same locale's log "
                "(median of %d per-round ratios, [lowest, highest]), peak memory (MiB)\n",
                bench::rounds());
    std::printf("(goal, from 100 000 files: at most 1.05 x the floor on ext4 and 1.10 on tmpfs;\n"
                " at most 25 MiB at 100 000 files and 35 MiB at 300 000)\n");
    std::printf("%7s %-6s %-26s %9s %8s %15s %8s %9s %9s\n", "files", "fs", "tool", "seconds",
                "x floor", "spread", "cpu x", "peak MiB", "restored");
    for (const int count : bench::sizes()) {
        const bench::Names names = bench::cameraNames(count);
        for (const auto &[place, base] : bench::places()) {
            std::vector<Figures> figures(tools.size());
            for (int round = 0; round < bench::rounds(); ++round) {
                std::vector<double> seconds(tools.size()), cpu(tools.size());
                for (size_t k = 0; k < tools.size(); ++k) {
                    const size_t t = (k + size_t(round)) % tools.size(); // turn the order
                    bench::Scratch folder(base);
                    folder.fill(names);
                    bench::run({quillmark, "rename", folder.path(), "--replace", "cad", "nuv"},
                               folder.path(), tools[t].locale);
                    if (place == "ext4")
                        ::sync(); // the disk starts each tool quiet
                    const std::vector<std::string> command = tools[t].floor
                        ? std::vector<std::string>{floorProgram, folder.path(), "undo"}
                        : std::vector<std::string>{quillmark, "undo", folder.path()};
                    const bench::Measured m = bench::run(command, folder.path(), tools[t].locale);
                    if (round == 0)
                        figures[t].restored = names.size() - bench::changedNames(names, folder.names());
                    seconds[t] = m.seconds;
                    cpu[t] = m.cpuSeconds;
                    figures[t].seconds.push_back(m.seconds);
                    figures[t].peaks.push_back(m.peakMiB);
                }
                for (size_t t = 0; t < tools.size(); ++t) {
                    const size_t floorOf = t - t % 2;
                    figures[t].ratios.push_back(seconds[t] / seconds[floorOf]);
                    figures[t].cpuRatios.push_back(cpu[t] / cpu[floorOf]);
                }
            }
            for (size_t t = 0; t < tools.size(); ++t) {
                const Figures &f = figures[t];
                char spread[32];
                std::snprintf(spread, sizeof spread, "[%.2f, %.2f]",
                              *std::min_element(f.ratios.begin(), f.ratios.end()),
                              *std::max_element(f.ratios.begin(), f.ratios.end()));
                std::printf("%7d %-6s %-26s %9.4f %8.2f %15s %8.2f %9.1f %9zu\n", count,
                            place.c_str(), tools[t].label.c_str(), bench::median(f.seconds),
                            bench::median(f.ratios), spread, bench::median(f.cpuRatios),
                            *std::max_element(f.peaks.begin(), f.peaks.end()), f.restored);
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
