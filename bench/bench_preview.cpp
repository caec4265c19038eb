// The window's preview of a run over 300000 files: the prediction, then the dialog shown with
// its table and scrolled to the end, beside the command line's dry run of the same (the same
// prediction, printed) and reading the file list (the floor every run starts from).

#include "benchsupport.h"

#include "engine/predictedfiles.h"
#include "engine/renamerun.h"
#include "pane/filesnapshot.h"
#include "ui/previewdialog.h"
#include "ui/runpreview.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <cstdio>

namespace {

// Takes the window's place for previewRun: the file list comes from a real snapshot, the settings
// are a fixed replacement of IMG by 照片, and whatever would touch a screen does nothing, so the
// prediction is timed without any widget work.
class BenchHost final : public RenameHost
{
public:
    explicit BenchHost(const FileSnapshot &files) : m_files(files) {}
    QString folderPath() const override { return m_files.folderPath(); }
    qsizetype listCount() const override { return m_files.count(); }
    QString listName(qsizetype position) const override { return m_files.name(position); }
    bool isListNameExact(qsizetype position) const override { return m_files.isExact(position); }
    void showMessage(const QString &) override {}
    void setProgress(float) override {}
    void setBusy(bool) override {}
    void yieldOnce() override {}
    void refreshList() override {}
    RenameMode selectedMode() const override { return RenameMode::Replace; }
    QString searchText() const override { return QStringLiteral("IMG"); }
    QString replacementText() const override { return QStringLiteral("照片"); }
    QString prefixText() const override { return {}; }
    QString fillText() const override { return {}; }
    QString ownName() const override { return QStringLiteral("quillmark"); }
    // Agrees at once, so a question never stops the benchmark to wait for a user.
    bool askYesNo(const QString &) override { return true; }

private:
    // Held by reference: the snapshot must outlive the host, and a refresh of it in main shows
    // through here without a new host.
    const FileSnapshot &m_files;
};

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin while being constructed. A
    // value already in the environment wins, so the same run can be tried on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = 300000;
    const int runs = bench::rounds();
    bench::Scratch dir(bench::diskBase());
    bench::Names names;
    names.reserve(count);
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "IMG_%06d.JPG", i);
        names.emplace_back(name);
    }
    dir.fill(names);
    FileSnapshot files;
    files.setPattern(QStringLiteral("*.JPG"));
    files.setFolder(dir.qpath());
    BenchHost host(files);

    std::vector<double> list, predict, open, scroll, dryRun;
    qsizetype rows = 0;
    for (int r = 0; r < runs; ++r) {
        // Reads the same folder again each round. Nothing here renames a file, as the command
        // below is a dry run, so one filled folder serves all rounds.
        list.push_back(bench::seconds([&] { files.refresh(); }));
        RunPreview preview;
        predict.push_back(bench::seconds([&] { preview = previewRun(host); }));
        // Counted now, because the rows are moved into the dialog below.
        rows = preview.rows.size();
        PreviewDialog *dialog = nullptr;
        // Events are processed inside the timed call, so the dialog's first layout and paint
        // count, not just its construction.
        open.push_back(bench::seconds([&] {
            dialog = new PreviewDialog(std::move(preview.rows));
            dialog->show();
            QCoreApplication::processEvents();
        }));
        scroll.push_back(bench::seconds([&] {
            auto *table = dialog->findChild<QTableView *>();
            QScrollBar *bar = table->verticalScrollBar();
            for (int step = 0; step < 100; ++step) {
                // Multiplying before dividing keeps the integer division from giving 0 until the
                // last step: step 0 is the top, step 99 exactly the maximum. Events run after each
                // move, so that each position can be painted instead of only the last.
                bar->setValue(bar->maximum() * step / 99);
                QCoreApplication::processEvents();
            }
        }));
        // Freed outside the timed parts, and before the dry run, so the dialog and its rows are
        // gone when the command starts.
        delete dialog;
        dryRun.push_back(bench::run({bench::quillmark(), "rename", dir.path(), "--replace", "IMG",
                                     "照片", "--dry-run"},
                                    dir.path(), "C.UTF-8")
                             .seconds);
    }
    // Dereferences the minimum, so the list must not be empty: at least one round has to have run.
    auto fastest = [](const std::vector<double> &values) {
        return *std::min_element(values.begin(), values.end());
    };
    // The divisor of every ratio below, so the file list's own line shows 1.00; a step taking 0.6
    // s over a floor of 0.2 s would show 3.00.
    const double floor = fastest(list);
    std::printf("preview of a replace run over %d files (%lld rows), fastest of %d\n", count,
                static_cast<long long>(rows), runs);
    std::printf("%-44s %10s %8s\n", "", "seconds", "ratio");
    auto line = [&](const char *what, const std::vector<double> &values) {
        const double s = fastest(values);
        std::printf("%-44s %10.4f %8.2f\n", what, s, s / floor);
    };
    line("file list read (floor)", list);
    line("prediction (the run over predicted files)", predict);
    line("dialog built, shown and painted", open);
    line("100 scroll steps top to bottom, painted", scroll);
    line("command line dry run, whole process", dryRun);
    // Adds two separate minima, which may come from different rounds, so no single round need have
    // been this fast.
    std::printf("%-44s %10.4f\n", "preview opened: prediction + dialog",
                fastest(predict) + fastest(open));
    return 0;
}
