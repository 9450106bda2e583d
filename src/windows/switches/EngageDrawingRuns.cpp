#include "windows/switches/EngageDrawingRuns.h"

#include <QSvgRenderer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "windows/common/BackgroundThread.h"
#include "windows/switches/EngageDrawingInk.h"
#include "windows/switches/model/EngageDrawingChunks.h"

namespace rigmere {

namespace {

// A run's measured bounds leave out stroke widths and may round text: what
// lies this close outside still counts as reaching in (drawing units).
constexpr double boundsMargin = 24;

size_t defaultLanes() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 2 ? cores - 1 : 1;
}

// The union of what the renderer measures of each element `kind` picks,
// each measured alone: measuring a group that holds translated texts adds up
// their translations.
std::optional<EngageRect> unionOf(const QSvgRenderer& renderer,
                                  const std::vector<EngageDrawingChunks::Measured>& measures,
                                  bool EngageDrawingChunks::Measured::*kind) {
    std::optional<EngageRect> all;
    for (const auto& measure : measures) {
        if (!(measure.*kind)) continue;
        const QString id = QString::fromStdString(measure.id);
        if (!renderer.elementExists(id)) continue;
        if (const auto rect = EngageDrawingInk::measured(renderer, id)) all = all ? all->united(*rect) : *rect;
    }
    return all;
}

// Measures the ink of the run's texts.
void measureTexts(EngageDrawingRuns::Run& run, const std::vector<EngageDrawingChunks::Measured>& measures) {
    if (run.renderer->isValid()) run.ink = unionOf(*run.renderer, measures, &EngageDrawingChunks::Measured::text);
}

// Measures the run's elements, and its texts' ink unless `texts` is false
// (their ink is known already, or is being measured apart).
EngageDrawingRuns::Run parseRun(const std::string& document, const std::vector<EngageDrawingChunks::Measured>& measures,
                                bool texts, QThread* home) {
    EngageDrawingRuns::Run run;
    // The bytes outlive the parse, which ends in the constructor.
    run.renderer = std::make_shared<QSvgRenderer>(QByteArray::fromRawData(document.data(), qsizetype(document.size())));
    if (run.renderer->thread() != home) run.renderer->moveToThread(home);
    if (!run.renderer->isValid()) return run;
    if (const auto bounds = unionOf(*run.renderer, measures, &EngageDrawingChunks::Measured::unit))
        run.bounds = bounds->outset(boundsMargin);
    if (texts) measureTexts(run, measures);
    return run;
}

}  // namespace

// What the worker shares with the window's thread. The worker fills it under
// the mutex; the window's thread takes from it.
struct EngageDrawingRuns::Job {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::optional<size_t> runCount;  // known once the drawing is cut
    // The ink of every text, when measured before the runs; taken once.
    std::optional<std::optional<EngageRect>> ink;
    std::vector<Run> parsed;         // one place per run
    std::vector<size_t> ready;       // parsed, not yet taken
    std::optional<std::vector<Run>> whole;  // replaces every run: the whole document, or nothing
    bool done = false;
    bool posted = false;  // a take is on its way to the window's thread
    QObject* receiver = nullptr;

    // Asks the window's thread to take what is new, once until it has.
    void tell() {
        if (posted) return;
        posted = true;
        QMetaObject::invokeMethod(
            receiver, [receiver = receiver] { static_cast<EngageDrawingRuns*>(receiver)->take(); },
            Qt::QueuedConnection);
    }

    void run(const std::string& svg, size_t lanes, size_t perRun, QThread* home);
};

void EngageDrawingRuns::Job::run(const std::string& svg, size_t lanes, size_t perRun, QThread* home) {
    // The window does not wait for the runs: they take the cores it leaves.
    BackgroundThread::yieldsToWindow();
    auto end = [this](std::optional<std::vector<Run>> replacement) {
        std::lock_guard lock(mutex);
        if (replacement) whole = std::move(replacement);
        done = true;
        tell();
    };
    auto cutting = EngageDrawingChunks::Cutting::read(svg, perRun, &stop);
    if (stop) return end(std::nullopt);
    if (!cutting) return end(std::vector<Run>{});
    const size_t count = cutting->runCount();
    // The texts are measured apart, so that the sheet has its final size
    // before any run is drawn: their probes are written first, and the lanes
    // measure them while the runs' documents are written, then parse the
    // runs. Runs parsed before the ink is known wait for it. Should the texts
    // not be measurable apart, or a probe not parse, the runs measure the
    // texts' ink themselves.
    std::optional<EngageTextProbes::Probes> probes = count > 1 ? cutting->probes() : std::nullopt;
    if (stop) return end(std::nullopt);
    enum class Ink { pending, known, failed };
    // Under the mutex, as is all that follows up to the lanes.
    Ink inkState = probes ? Ink::pending : Ink::failed;
    std::optional<EngageRect> probed;
    size_t probesLeft = probes ? probes->documents.size() : 0;
    bool probeFailed = false;
    std::vector<size_t> waiting;  // parsed while the ink was pending
    bool written = false;
    EngageDrawingChunks::Chunks chunks;  // the runs' documents, once written
    std::condition_variable documentsWritten;
    {
        std::lock_guard lock(mutex);
        runCount = count;
        parsed.resize(count);
        if (inkState != Ink::pending) tell();
    }
    auto measureProbes = [&](size_t k) {
        const std::string& document = probes->documents[k];
        const QSvgRenderer renderer(QByteArray::fromRawData(document.data(), qsizetype(document.size())));
        const bool valid = renderer.isValid();
        const auto some = valid ? EngageDrawingInk::ofProbes(renderer, probes->probes[k]) : std::nullopt;
        std::unique_lock lock(mutex);
        probeFailed = probeFailed || !valid;
        if (some) probed = probed ? probed->united(*some) : some;
        if (--probesLeft > 0) return;
        inkState = probeFailed ? Ink::failed : Ink::known;
        if (inkState == Ink::known) ink = probed;
        std::vector<size_t> late;
        late.swap(waiting);
        if (inkState == Ink::failed) {
            // Only this lane holds the places of the runs that waited.
            lock.unlock();
            for (size_t i : late) measureTexts(parsed[i], chunks.measured[i]);
            lock.lock();
        }
        ready.insert(ready.end(), late.begin(), late.end());
        tell();
    };
    std::atomic<size_t> nextProbe{0};
    std::atomic<size_t> nextRun{0};
    std::atomic<bool> allValid{true};
    // Each lane measures the next probe while there is one, then parses the
    // next run in the cut's order, so that the runs of every layer at the
    // drawing's start, where a view opens, come first.
    auto lane = [&] {
        for (size_t k = nextProbe++; k < (probes ? probes->documents.size() : 0) && !stop; k = nextProbe++)
            measureProbes(k);
        {
            std::unique_lock lock(mutex);
            documentsWritten.wait(lock, [&] { return written || stop; });
        }
        for (size_t k = nextRun++; k < count && !stop; k = nextRun++) {
            const size_t i = chunks.order[k];
            bool texts = true;
            {
                std::lock_guard lock(mutex);
                texts = inkState == Ink::failed;
            }
            Run parsedRun = parseRun(chunks.documents[i], chunks.measured[i], texts, home);
            std::string().swap(chunks.documents[i]);
            if (!parsedRun.renderer->isValid()) allValid = false;
            std::unique_lock lock(mutex);
            if (!texts && inkState == Ink::failed) {
                // The probes failed while this run was parsed.
                lock.unlock();
                measureTexts(parsedRun, chunks.measured[i]);
                lock.lock();
            }
            parsed[i] = std::move(parsedRun);
            if (inkState == Ink::pending) {
                waiting.push_back(i);
            } else {
                ready.push_back(i);
                tell();
            }
        }
    };
    {
        std::vector<std::thread> others;
        for (size_t i = 1; i < std::min(lanes, count + probesLeft); ++i) others.emplace_back(lane);
        EngageDrawingChunks::Chunks documents = cutting->documents();
        cutting.reset();  // the drawing's record is not needed while the runs are parsed
        {
            std::lock_guard lock(mutex);
            chunks = std::move(documents);
            written = true;
        }
        documentsWritten.notify_all();
        lane();
        for (std::thread& other : others) other.join();
    }
    if (stop || allValid) return end(std::nullopt);
    // A drawing left whole that does not parse is not drawn at all.
    if (count == 1) return end(std::vector<Run>{});
    // Should a run not parse alone, the drawing is tried whole.
    std::vector<Run> replacement;
    if (const auto whole = EngageDrawingChunks::split(svg, 0, &stop); whole && !stop) {
        Run run = parseRun(whole->documents.front(), whole->measured.front(), true, home);
        if (run.renderer->isValid()) replacement.push_back(std::move(run));
    }
    if (stop) return end(std::nullopt);
    end(std::move(replacement));
}

EngageDrawingRuns::EngageDrawingRuns(std::shared_ptr<const EngageTopology> topology, size_t lanes,
                                     size_t perRun)
    : topology_(std::move(topology)), job_(std::make_shared<Job>()) {
    job_->receiver = this;
    if (!topology_) {
        finished_ = true;
        return;
    }
    worker_ = std::thread([job = job_, topology = topology_, lanes = lanes ? lanes : defaultLanes(), perRun,
                           home = thread()] { job->run(topology->svg, lanes, perRun, home); });
}

EngageDrawingRuns::~EngageDrawingRuns() {
    job_->stop = true;
    if (worker_.joinable()) worker_.join();
}

void EngageDrawingRuns::finish() {
    if (worker_.joinable()) worker_.join();
    take();
}

void EngageDrawingRuns::take() {
    std::optional<size_t> count;
    std::optional<std::optional<EngageRect>> ink;
    std::vector<std::pair<size_t, Run>> taken;
    std::optional<std::vector<Run>> whole;
    bool done = false;
    {
        std::lock_guard lock(job_->mutex);
        job_->posted = false;
        count = job_->runCount;
        ink = std::move(job_->ink);
        job_->ink.reset();
        for (size_t i : job_->ready) taken.emplace_back(i, std::move(job_->parsed[i]));
        job_->ready.clear();
        whole = std::move(job_->whole);
        job_->whole.reset();
        done = job_->done;
    }
    if (finished_) return;
    if (count && runs_.empty() && !whole_) {
        runs_.resize(*count);
        progress_.start(*count);
    }
    // Measured apart, the ink comes before the runs taken with it, so that
    // the sheet has its size before it draws any of them.
    if (ink) {
        textInk_ = *ink;
        inkKnown_ = inkApart_ = true;
        Q_EMIT measured();
    }
    const bool knew = inkKnown_;
    const std::optional<EngageRect> before = textInk_;
    bool stale = false;
    for (auto& [i, run] : taken) {
        if (i >= runs_.size()) continue;
        stale = progress_.arrive(i, run.bounds) || stale;
        if (run.ink && !inkApart_) textInk_ = textInk_ ? textInk_->united(*run.ink) : run.ink;
        runs_[i] = std::move(run);
    }
    if (whole) {
        whole_ = true;
        runs_ = std::move(*whole);
        if (!inkApart_) textInk_ = runs_.empty() ? std::nullopt : runs_.front().ink;
        progress_.start(runs_.size());
        if (!runs_.empty()) progress_.arrive(0, std::nullopt);
        stale = true;
    }
    inkKnown_ = inkKnown_ || progress_.complete();
    finished_ = done;
    if (inkKnown_ != knew || textInk_ != before) Q_EMIT measured();
    if (!taken.empty() || whole) Q_EMIT arrived(stale);
    if (done) Q_EMIT settled();
}

}  // namespace rigmere
