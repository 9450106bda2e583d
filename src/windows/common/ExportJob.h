#pragma once
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/WorkProgress.h"
#include "windows/common/model/ExportWrite.h"

class QEventLoopLocker;
class QThread;

namespace rigmere {

// One export made and written away from the main thread. It starts at once
// and holds all it writes (its maker keeps copies, or shares what is never
// changed, of what the window showed), so it needs nothing of its window:
// its window stays while it runs (ExportProgressSheet), and one cancelled
// and still stopping lets the window go, and the application stays up until
// it has ended. Cancelling stops it as its next step begins, and nothing is
// written then; quitting cancels every job and waits a while for each to
// stop. Made, asked and ended on the main thread.
class ExportJob : public QObject {
public:
    using Maker = std::function<ExportWrite::Bytes()>;
    struct Outcome {
        bool cancelled = false;
        std::optional<std::string> failure;  // the alert's message
    };

    // `ended` runs once, on the main thread, when the work is over; the job
    // deletes itself afterwards.
    // `ownData` are the places of Rigmere's own data, checked again just
    // before the file is put in place, as is `confirmed`, what stood at the
    // path when the user chose it.
    ExportJob(std::string path, Maker make, ExportWrite::EmptyResult empty, std::vector<OwnData::Place> ownData,
              std::function<void(const Outcome&)> ended, std::optional<ConfirmedTarget> confirmed = std::nullopt);
    ~ExportJob() override;

    const std::string& path() const;
    void cancel();
    bool cancelled() const;
    WorkProgress::Snapshot progress() const;

    // The jobs that have not ended yet, the oldest first.
    static const std::vector<ExportJob*>& unfinished();
    static int running() { return int(unfinished().size()); }
    // How long quitting waits for the jobs to stop. A step the system holds
    // up (a write to a network folder that stopped answering) can be neither
    // cancelled nor waited for: the application leaves without it, and the
    // write, cancelled, puts nothing in place should it ever go on.
    static constexpr std::chrono::milliseconds quitPatience{3000};
    // Cancels every job, waits up to `patience` in all for them to stop and
    // deletes each that did, without telling anyone it ended: the
    // application quits. One still running then is let go of, left to the
    // end of the process.
    static void stopAll(std::chrono::milliseconds patience = quitPatience);

private:
    struct Work;
    void end();
    void abandon();

    std::shared_ptr<Work> work_;
    QThread* thread_ = nullptr;
    std::unique_ptr<QEventLoopLocker> keepsApplication_;
    std::function<void(const Outcome&)> ended_;
};

}  // namespace rigmere
