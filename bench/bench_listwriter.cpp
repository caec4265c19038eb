// `quillmark list` beside `ls -1 > FILE` on the same folder, in C.UTF-8 and zh_CN.UTF-8 (both
// sort by the locale), on the disk and in memory; interleaved rounds, median of per-round
// ratios, peak memory of each. Latin names as a camera gives them, and Chinese names, which in
// a Chinese locale sort by pinyin.

#include "benchsupport.h"

namespace {

bench::Names namesOf(const char *kind, int count)
{
    // Chinese names: a word of two characters from a few, then a number.
    const char *words[] = {"照片", "报告", "文件", "图片", "会议", "旅行", "家庭", "工作"};
    bench::Names names;
    char buffer[64];
    for (int i = 0; i < count; ++i) {
        if (kind[0] == 'l')
            std::snprintf(buffer, sizeof buffer, "DSC_%06d.JPG", i);
        else
            std::snprintf(buffer, sizeof buffer, "%s%s_%06d.JPG", words[i % 8],
                          words[(i / 8) % 8], i);
        names.emplace_back(buffer);
    }
    return names;
}

void measure(const std::string &place, const std::string &base, const char *kind, int count)
{
    const std::string quillmark = bench::quillmark();
    bench::Scratch folder(base);
    folder.fill(namesOf(kind, count));
    for (const char *locale : {"C.UTF-8", "zh_CN.UTF-8"}) {
        std::vector<double> ours, ls, ratios, oursPeak, lsPeak;
        for (int round = 0; round < bench::rounds(); ++round) {
            const auto runOurs = [&] {
                return bench::run({quillmark, "list", folder.path(), "--pattern", "*.JPG",
                                   "--name", "清单", "--overwrite"},
                                  folder.path(), locale);
            };
            const auto runLs = [&] {
                return bench::run({"sh", "-c", "ls -1 > ls.out"}, folder.path(), locale);
            };
            bench::Measured a, b;
            if (round % 2) {
                b = runLs();
                a = runOurs();
            } else {
                a = runOurs();
                b = runLs();
            }
            ours.push_back(a.seconds);
            ls.push_back(b.seconds);
            ratios.push_back(a.seconds / b.seconds);
            oursPeak.push_back(a.peakMiB);
            lsPeak.push_back(b.peakMiB);
        }
        std::printf("%7d %-6s %-8s %-12s %10.4f %10.4f %8.2f %10.1f %10.1f\n", count,
                    place.c_str(), kind, locale, bench::median(ours), bench::median(ls),
                    bench::median(ratios), bench::median(oursPeak), bench::median(lsPeak));
        std::fflush(stdout);
    }
}

} // namespace

int main()
{
    const auto places = bench::places();
    std::printf("list file: seconds, ratio to ls -1 > FILE (median of %d per-round ratios), peak "
                "memory (MiB)\n",
                bench::rounds());
    std::printf("%7s %-6s %-8s %-12s %10s %10s %8s %10s %10s\n", "files", "fs", "names", "locale",
                "quillmark", "ls -1 >", "ratio", "qm MiB", "ls MiB");
    for (const int count : bench::sizes())
        for (const char *kind : {"latin", "chinese"})
            for (const auto &[place, base] : places)
                measure(place, base, kind, count);
    return 0;
}
