#include "windows/common/ExportJob.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoopLocker>
#include <QThread>
#include <algorithm>
#include <vector>

#include "drawing/Fonts.h"
#include "drawing/TextEngine.h"

namespace rigmere {

struct ExportJob::Work {
    std::string path;
    Maker make;
    ExportWrite::EmptyResult empty;
    std::vector<OwnData::Place> ownData;
    std::optional<ConfirmedTarget> confirmed;
    WorkProgress progress;
    Outcome outcome;  // the worker's, read once it has finished

    void run() {
        // The windows' text engine belongs to the main thread.
        TextEngine::ThreadScope engine;
        WorkProgress::Scope reporting(progress);
        try {
            outcome.failure = ExportWrite::write(path, make, empty, &progress, ownData, confirmed);
        } catch (const WorkCancelled&) {
            outcome.cancelled = true;
        }
        // What the maker held is let go here, not on the window's thread.
        make = nullptr;
    }
};

namespace {

std::vector<ExportJob*>& jobs() {
    static std::vector<ExportJob*> all;
    return all;
}

// Jobs whose thread was still running when the application quit: a running
// thread may not be destroyed, so they stay until the process ends, past
// the static destructors too.
std::vector<ExportJob*>& abandonedJobs() {
    static auto* all = new std::vector<ExportJob*>;
    return *all;
}

void stopAtQuit() {
    static bool connected = false;
    if (connected || !QCoreApplication::instance()) return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { ExportJob::stopAll(); });
}

}  // namespace

ExportJob::ExportJob(std::string path, Maker make, ExportWrite::EmptyResult empty, std::vector<OwnData::Place> ownData,
                     std::function<void(const Outcome&)> ended, std::optional<ConfirmedTarget> confirmed)
    : work_(std::make_shared<Work>()), ended_(std::move(ended)) {
    work_->path = std::move(path);
    work_->make = std::move(make);
    work_->empty = empty;
    work_->ownData = std::move(ownData);
    work_->confirmed = std::move(confirmed);
    // Fonts are registered on the main thread; the report only uses them.
    Fonts::registerFonts();
    stopAtQuit();
    keepsApplication_ = std::make_unique<QEventLoopLocker>();
    jobs().push_back(this);
    thread_ = QThread::create([work = work_] { work->run(); });
    connect(thread_, &QThread::finished, this, [this] { end(); }, Qt::QueuedConnection);
    thread_->start();
}

ExportJob::~ExportJob() {
    std::erase(jobs(), this);
    if (thread_) {
        work_->progress.cancel();
        thread_->wait();
        delete thread_;
    }
}

const std::string& ExportJob::path() const { return work_->path; }

void ExportJob::cancel() { work_->progress.cancel(); }

bool ExportJob::cancelled() const { return work_->progress.cancelled(); }

WorkProgress::Snapshot ExportJob::progress() const { return work_->progress.snapshot(); }

const std::vector<ExportJob*>& ExportJob::unfinished() { return jobs(); }

void ExportJob::stopAll(std::chrono::milliseconds patience) {
    const std::vector<ExportJob*> all = jobs();
    for (ExportJob* job : all) job->cancel();
    const QDeadlineTimer deadline(patience);
    for (ExportJob* job : all) {
        if (job->thread_ && !job->thread_->wait(deadline)) {
            job->abandon();
            continue;
        }
        // None is told it ended.
        delete job;
    }
}

void ExportJob::abandon() {
    std::erase(jobs(), this);
    disconnect(thread_, nullptr, this, nullptr);
    ended_ = nullptr;
    abandonedJobs().push_back(this);
    keepsApplication_.reset();
}

void ExportJob::end() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    std::erase(jobs(), this);
    const Outcome outcome = work_->outcome;
    if (ended_) ended_(outcome);
    deleteLater();
    // Last: with no window left, letting go may end the application.
    keepsApplication_.reset();
}

}  // namespace rigmere
