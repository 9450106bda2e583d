/*
 * Drives a feedback form as a small state machine: the constructor picks the first step from the
 * credential at hand, and each operation moves on from there as its answer arrives. An address
 * becomes a stored reporter through askForCode and confirmCode; a report leaves through send and
 * ends in sent, which chooses the step that follows. Answers may come after the form has closed,
 * so their callbacks hold a QPointer and test it before touching the model. Identity checks also
 * compare credentialEpoch_ with the value they started under. State is set before `changed` is
 * emitted, so that a view reads step, message and sender as one.
 */
#include "feedback/FeedbackModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTextBoundaryFinder>

#include "feedback/FeedbackDetails.h"
#include "feedback/FeedbackSecrets.h"

namespace rigmere {

namespace {

// Without a translation for the text, Qt gives the English source back, so the wording in this
// code is also the fallback.
std::string translated(const char* text) { return QCoreApplication::translate("FeedbackModel", text).toStdString(); }

// A refusal's sentence, the offline sentence given, or the error's own.
template <typename T>
std::string failureMessage(const FeedbackResult<T>& result, const char* offline) {
    // For failed results only: both callers test ok() first, and a failure that is no
    // FeedbackFailure is taken to carry a transport error, which is read without a test.
    if (const FeedbackFailure* failure = result.failure())
        return failure->isOffline() ? translated(offline) : failure->message;
    return result.transportError()->description;
}

// Turns blank into absent: " Home " gives "Home", while "   " gives nothing, so an optional field
// of the report is unset rather than empty.
std::optional<std::string> cleaned(const std::string& text) {
    std::string t = FeedbackModel::trimmed(text);
    if (t.empty()) return std::nullopt;
    return t;
}

// Counts characters as a reader sees them, not bytes: an "e" followed by a combining accent is
// three bytes in UTF-8 and counts as 1. The finder starts at 0 and stops at the end of each
// character, so "ab" yields 1, 2 and then -1, a count of 2; empty text yields -1 at once, a count
// of 0.
int graphemes(const std::string& text) {
    QString s = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    int count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

}  // namespace

FeedbackModel::FeedbackModel(KelvaneFeedback::Config config, std::optional<QByteArray> screenshot,
                             FeedbackStore store, QObject* parent)
    : QObject(parent), config_(std::move(config)), screenshot_(std::move(screenshot)), store_(std::move(store)) {
    // The tail is read once, as the form opens, and send uses this copy, so what is logged later
    // is not in it. An empty tail counts as none.
    if (config_.logTail) {
        std::optional<std::string> tail = config_.logTail();
        if (tail && !tail->empty()) log_ = std::move(tail);
    }
    details_ = FeedbackDetails::line(config_.appName);
    draft_ = store_.draft(config_.app);
    // The suggested place fills only a blank field, never one the saved draft already has. It
    // stays in memory until an edit writes the draft.
    if (draft_.whereText.empty() && config_.whereText) {
        if (std::optional<std::string> where = config_.whereText()) draft_.whereText = *where;
    }
    waiting_ = int(store_.queued(config_.app).size());

    // The application's own sign-in comes before a stored reporter; an empty token counts as no
    // sign-in. Only its presence is noted here, the token itself is not kept.
    std::optional<std::string> appToken = config_.accessToken ? config_.accessToken() : std::nullopt;
    if (appToken && !appToken->empty()) {
        step_ = Step::of(Step::Kind::report);
        signedInToApp_ = true;
    } else if (std::optional<StoredReporter> reporter = store_.reporterOnFile()) {
        // The keyring may take its time to give the token: the form opens on
        // the report meanwhile and leaves it when no token turns up.
        step_ = Step::of(Step::Kind::report);
        takeReporter(*reporter);
        QPointer<FeedbackModel> self(this);
        // True from fetchReporter means that the answer is already there, so reporterFetched runs
        // right here; otherwise the callback runs it later. An announcement made here reaches no
        // one, as nothing can be connected yet: a view has to read the state once after
        // construction.
        credentialPending_ = !store_.fetchReporter([self] {
            if (self) self->reporterFetched();
        });
        if (!credentialPending_) reporterFetched();
    } else {
        step_ = Step::of(Step::Kind::email);
    }
}

std::string FeedbackModel::trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

std::string FeedbackModel::label(const std::optional<std::string>& name, const std::string& email) {
    if (name && !name->empty()) return *name + " · " + email;
    return email;
}

bool FeedbackModel::keepsAddress() const { return assumesKeyring || FeedbackSecrets::keyringInUse(); }

// Built anew for each use, so that it goes by signedInToApp_ as it stands at that moment. Clearing
// the flag is enough to change what the next check or send starts from.
FeedbackSender FeedbackModel::sender() const { return FeedbackSender(config_, store_, signedInToApp_); }
FeedbackClient FeedbackModel::client() const { return FeedbackClient(config_.server); }

// Fills the form's fields as well as the sender. A missing name becomes "" in the field but stays
// absent in the sender.
void FeedbackModel::takeReporter(const StoredReporter& reporter) {
    email_ = reporter.email;
    name_ = reporter.name.value_or("");
    setSender(reporter.name, reporter.email);
}

void FeedbackModel::setSender(const std::optional<std::string>& name, const std::string& email) {
    sendingAs_ = label(name, email);
    sender_ = Sender{name, email};
}

void FeedbackModel::clearSender() {
    sendingAs_.clear();
    sender_.reset();
}

Sentence FeedbackModel::sendingAsLine() const {
    // No sender is set when the form opens on the application's sign-in, until askIdentity has its
    // answer.
    if (!sender_ || sendingAs_.empty()) return "Sending with your Kelvane sign-in";
    // Each of the two is the person's own or the service's text: through
    // the name step, each on its own, so neither turns the other. The line
    // is cut where it is shown, which gives it whole in its tip.
    Sentence line = Sentence("Sending as ");
    if (sender_->name && !sender_->name->empty())
        line += Sentence::name(*sender_->name, mostNameCharacters) + Sentence(" \u00B7 ");
    return line + Sentence::name(sender_->email, mostNameCharacters);
}

// Names the address the code was requested for, which later edits of the email field do not
// change.
Sentence FeedbackModel::codeNote() const {
    return Sentence("We sent a code to ") + Sentence::name(pendingEmail_) + Sentence(". It works for 15 minutes.");
}

std::optional<Sentence> FeedbackModel::shownMessage() const {
    if (!message_) return std::nullopt;
    // A refusal is the service's own sentence: guarded as every sentence
    // worded elsewhere, so an override in it turns nothing, and bounded.
    return Sentence::worded(*message_, mostMessageCharacters);
}

void FeedbackModel::whenCredentialKnown(std::function<void()> then) {
    if (!credentialPending_) return then();
    afterCredential_.push_back(std::move(then));
}

void FeedbackModel::reporterFetched() {
    credentialPending_ = false;
    // A form that has already left the report step, or stands on the application's sign-in, is not
    // moved. Otherwise the address shown while waiting is withdrawn, and the step changes before
    // the waiting calls run, so that a waiting checkIdentity finds the email step and ends without
    // asking.
    if (step_.kind == Step::Kind::report && !signedInToApp_ && !store_.reporter()) {
        email_.clear();
        name_.clear();
        clearSender();
        credentialChanged();
        step_ = Step::of(Step::Kind::email);
        announce();
    }
    // Moved to a local so that the loop touches no member: a waiting call may end in a `done` that
    // closes the form, and those after it still run.
    std::vector<std::function<void()>> waiting = std::move(afterCredential_);
    afterCredential_.clear();
    for (const std::function<void()>& then : waiting) then();
}

// Announces nothing itself; both callers do so afterwards.
void FeedbackModel::recountWaiting() { waiting_ = int(store_.queued(config_.app).size()); }

// An unchanged value announces nothing, here and in the next two setters, which ends the round
// when a view writes its field back on `changed`.
void FeedbackModel::setEmail(const std::string& email) {
    if (email == email_) return;
    email_ = email;
    announce();
}
void FeedbackModel::setName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    announce();
}
void FeedbackModel::setCode(const std::string& code) {
    if (code == code_) return;
    code_ = code;
    announce();
}
void FeedbackModel::setPendingEmail(const std::string& email) {
    pendingEmail_ = email;
    announce();
}
void FeedbackModel::setSendingAs(const std::optional<std::string>& name, const std::string& email) {
    setSender(name, email);
    announce();
}
void FeedbackModel::show(Step step) {
    step_ = step;
    announce();
}

void FeedbackModel::setDraft(const FeedbackDraft& draft) {
    draft_ = draft;
    announce();
    store_.saveDraft(draft_, config_.app);
}

// Edits a copy and compares, so an edit that changes nothing neither announces nor writes the
// file; setDraft itself does both without comparing.
void FeedbackModel::editDraft(const std::function<void(FeedbackDraft&)>& edit) {
    FeedbackDraft next = draft_;
    edit(next);
    if (next != draft_) setDraft(next);
}

void FeedbackModel::checkIdentity(Done done) {
    auto finish = [done] {
        if (done) done();
    };
    if (!checksIdentity || step_.kind != Step::Kind::report) return finish();
    if (credentialPending_) {
        QPointer<FeedbackModel> self(this);
        // Starts over rather than going on, because the keyring's answer may have changed the step
        // and the epoch.
        return whenCredentialKnown([self, finish] {
            if (self) self->checkIdentity(finish);
        });
    }
    // If this is 3 and another address is confirmed before the answer comes, the epoch is 4 by
    // then: the answer is dropped, yet `finish` still runs.
    const uint64_t epoch = credentialEpoch_;
    QPointer<FeedbackModel> self(this);
    sender().findAuth([self, epoch, finish](const std::optional<FeedbackAuth>& auth) {
        if (!self || self->credentialEpoch_ != epoch) return finish();
        if (!auth) {
            self->step_ = Step::of(Step::Kind::email);
            self->announce();
            return finish();
        }
        self->askIdentity(*auth, finish);
    });
}

void FeedbackModel::askIdentity(const FeedbackAuth& auth, Done finish) {
    const uint64_t epoch = credentialEpoch_;
    const bool askedSignedIn = signedInToApp_;
    QPointer<FeedbackModel> self(this);
    client().identity(auth, [self, epoch, askedSignedIn, auth,
                             finish](const FeedbackResult<FeedbackClient::Identity>& result) {
        if (!self || self->credentialEpoch_ != epoch) return finish();
        FeedbackModel& m = *self;
        if (result.ok()) {
            m.setSender(result.value().name, result.value().email);
            m.announce();
            return finish();
        }
        const FeedbackFailure* failure = result.failure();
        // A transport error says nothing about the credential, so the form stays as it is.
        if (!failure) return finish();
        // The application's sign-in was turned down, so the stored reporter is tried instead. This
        // happens once at most per check: with signedInToApp_ now false, a second 401 falls
        // through to the branch below.
        if (failure->isRefused(401) && askedSignedIn) {
            m.signedInToApp_ = false;
            m.clearSender();
            m.credentialChanged();
            // Read after credentialChanged: the epoch captured earlier no longer matches and would
            // discard this answer too.
            const uint64_t fallback = m.credentialEpoch_;
            return m.store_.withReporter([self, fallback, finish](const std::optional<StoredReporter>& reporter) {
                if (!self || self->credentialEpoch_ != fallback) return finish();
                if (reporter) {
                    self->takeReporter(*reporter);
                    self->announce();
                    return self->checkIdentity(finish);
                }
                self->step_ = Step::of(Step::Kind::email);
                self->announce();
                finish();
            });
        }
        if (failure->isRefused(401) || failure->isRefused(403)) {
            std::optional<StoredReporter> reporter = m.store_.reporter();
            // Only the token that was refused is forgotten; if the store holds a different one by
            // now, that one stays.
            if (auth.kind == FeedbackAuth::Kind::reporter && reporter && reporter->token == auth.token)
                m.store_.forgetReporter();
            m.signedInToApp_ = false;
            m.step_ = Step::of(Step::Kind::email);
            // A 403 brings the service's sentence along to the email step; a 401 leads there
            // without one.
            if (failure->isRefused(403)) m.message_ = failure->message;
            m.credentialChanged();
            m.announce();
        }
        finish();
    });
}

void FeedbackModel::askForCode(Done done) {
    const std::string address = trimmed(email_);
    // A rough check: an "@" and a "." somewhere, in whatever order. Whether the address works
    // shows when its code arrives.
    if (address.find('@') == std::string::npos || address.find('.') == std::string::npos) {
        message_ = translated("Enter a full email address.");
        announce();
        if (done) done();
        return;
    }
    busy_ = true;
    announce();
    QPointer<FeedbackModel> self(this);
    client().requestCode(address, config_.app, [self, address, done](const FeedbackResult<FeedbackClient::Nothing>& r) {
        if (self) {
            if (r.ok()) {
                // The trimmed address that was sent is kept, not the field, which may have been
                // edited meanwhile: confirmCode must verify the same one. A code typed earlier
                // belongs to an older mail and is cleared.
                self->pendingEmail_ = address;
                self->code_.clear();
                self->message_.reset();
                self->step_ = Step::of(Step::Kind::code);
            } else {
                self->message_ = failureMessage(
                    r, "No internet connection. What you typed is kept; try again when you're back online.");
            }
            self->busy_ = false;
            self->announce();
        }
        if (done) done();
    });
}

void FeedbackModel::confirmCode(Done done) {
    busy_ = true;
    announce();
    std::optional<std::string> name = cleaned(name_);
    QPointer<FeedbackModel> self(this);
    client().verify(pendingEmail_, code_, config_.app, name,
                    [self, done](const FeedbackResult<FeedbackClient::Verified>& r) {
                        if (!self) {
                            if (done) done();
                            return;
                        }
                        FeedbackModel& m = *self;
                        if (!r.ok()) {
                            m.message_ = failureMessage(r, "No internet connection. Try again when you're back online.");
                            m.busy_ = false;
                            m.announce();
                            if (done) done();
                            return;
                        }
                        const FeedbackClient::Verified& v = r.value();
                        // Saved before anything else, so that the flush below can find the new
                        // token; the raised epoch then drops checks still under way for the former
                        // credential.
                        m.store_.saveReporter({v.email, v.name, v.token});
                        m.credentialChanged();
                        m.setSender(v.name, v.email);
                        m.message_.reset();
                        m.step_ = Step::of(Step::Kind::report);
                        m.announce();
                        // The form already shows the report step, but stays busy until the queued
                        // reports have been tried.
                        auto settle = [self, done] {
                            if (self) {
                                self->busy_ = false;
                                self->announce();
                            }
                            if (done) done();
                        };
                        if (m.waiting_ <= 0) return settle();
                        m.sender().flush([self, settle](const std::vector<int64_t>&) {
                            // A flush can end early, so the count is taken again: with 2 queued
                            // and the connection lost after the first, 1 is left.
                            if (self) self->recountWaiting();
                            settle();
                        });
                    });
}

void FeedbackModel::useDifferentAddress() {
    // Raised before it is captured below, so that checks for the old address are dropped while the
    // giving up is stopped only by a later change.
    credentialChanged();
    // With the token still on its way from the keyring, the reporter is
    // given up once it is there, unless another was confirmed meanwhile;
    // also when the form has closed by then.
    const uint64_t epoch = credentialEpoch_;
    QPointer<FeedbackModel> self(this);
    // Store and client are captured as copies, because this must work without the model. The
    // service is told first, while the token is still at hand; the local record goes even when no
    // token turned up.
    store_.withReporter([self, epoch, store = store_, client = client()](const std::optional<StoredReporter>& reporter) {
        if (self && self->credentialEpoch_ != epoch) return;
        if (reporter) client.forget(FeedbackAuth::reporter(reporter->token));
        store.forgetReporter();
    });
    email_.clear();
    name_.clear();
    message_.reset();
    step_ = Step::of(Step::Kind::email);
    announce();
}

FeedbackReport FeedbackModel::report() const {
    FeedbackReport r;
    r.app = config_.app;
    r.type = draft_.type;
    r.title = trimmed(draft_.title);
    r.whereText = cleaned(draft_.whereText);
    r.expected = cleaned(draft_.expected);
    // Text typed under one type stays in the draft when the type changes, but goes out only with
    // its own: a use case written for a "feature" is left out of a "bug".
    if (draft_.type == "bug") r.actual = cleaned(draft_.actual);
    if (draft_.type == "feature") r.useCase = cleaned(draft_.useCase);
    if (draft_.includeDetails) r.diagnostics = details_;
    return r;
}

void FeedbackModel::send(Done done) {
    // Counted after trimming: " a " is 1 and is stopped here, "ok" is 2 and passes.
    if (graphemes(trimmed(draft_.title)) < 2) {
        message_ = translated("Give it a title.");
        announce();
        if (done) done();
        return;
    }
    const FeedbackReport r = report();
    message_.reset();
    step_ = Step::of(Step::Kind::sending);
    announce();
    std::optional<QByteArray> picture = draft_.includeScreenshot ? screenshot_ : std::nullopt;
    std::optional<std::string> log = draft_.includeLog ? log_ : std::nullopt;
    // The send runs to its end even when its window and this model have gone
    // (the form was opened anew meanwhile): a report filed or queued must not
    // stay in the draft, where it could be sent a second time.
    QPointer<FeedbackModel> self(this);
    auto answered = [self, store = store_, app = config_.app, done](const FeedbackSender::Outcome& outcome) {
        using Kind = FeedbackSender::Outcome::Kind;
        // With the model alive, sent clears the draft. With it gone, only a filed or queued report
        // clears the file; after other outcomes the text is still there for the next window.
        if (!self && (outcome.kind == Kind::filed || outcome.kind == Kind::queued)) store.clearDraft(app);
        if (self) self->sent(outcome);
        if (done) done();
    };
    // The sender waits for the keyring's answer itself when it needs the
    // reporter's token.
    sender().send(r, picture, log, answered);
}

void FeedbackModel::sent(const FeedbackSender::Outcome& outcome) {
    using Kind = FeedbackSender::Outcome::Kind;
    // Only a filed or queued report empties the draft; the other two outcomes leave it, so that
    // the user can correct or confirm and send again.
    switch (outcome.kind) {
    case Kind::filed:
        finishDraft();
        step_ = Step::of(Step::Kind::filed, outcome.id);
        break;
    case Kind::refused:
        step_ = Step::of(Step::Kind::report);
        message_ = outcome.message;
        break;
    case Kind::queued:
        finishDraft();
        recountWaiting();
        step_ = Step::of(Step::Kind::queued);
        break;
    case Kind::needsVerifying:
        signedInToApp_ = false;
        credentialChanged();
        step_ = Step::of(Step::Kind::email);
        message_ = translated("Confirm your email address again, then send. What you typed is kept.");
        break;
    }
    announce();
}

void FeedbackModel::finishDraft() {
    // The three include choices carry over to a further report from this window, the rest starts
    // blank, and the suggested place is not filled in again. draft_ is set directly, as setDraft
    // would write the file that is about to go.
    FeedbackDraft fresh;
    fresh.includeDetails = draft_.includeDetails;
    fresh.includeScreenshot = draft_.includeScreenshot;
    fresh.includeLog = draft_.includeLog;
    draft_ = fresh;
    // The file goes: the next window opens on the store's default draft.
    store_.clearDraft(config_.app);
}

// The draft was already emptied by finishDraft; the screenshot and the log tail are still those
// from the form's opening.
void FeedbackModel::sendAnother() {
    message_.reset();
    step_ = Step::of(Step::Kind::report);
    announce();
}

}  // namespace rigmere
