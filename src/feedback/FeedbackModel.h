#pragma once
#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "feedback/FeedbackClient.h"
#include "feedback/FeedbackReport.h"
#include "feedback/FeedbackSender.h"
#include "feedback/FeedbackStore.h"
#include "feedback/KelvaneFeedback.h"
#include "util/Sentence.h"

namespace rigmere {

// The state of one feedback window and everything its form does: which step
// it shows, confirming the user's address with a mailed code, asking whom the
// stored credential belongs to, keeping the draft, and sending the report.
// Views read its state, write its fields through the setters and call its
// operations; `changed` tells them to look again. Everything runs on the
// thread that made it, the requests on its event loop.
class FeedbackModel : public QObject {
    Q_OBJECT
public:
    struct Step {
        enum class Kind { email, code, report, sending, filed, queued };
        Kind kind = Kind::email;
        int64_t filedId = 0;

        static Step of(Kind kind, int64_t id = 0) { return {kind, kind == Kind::filed ? id : 0}; }
        bool operator==(const Step&) const = default;
    };
    using Done = std::function<void()>;

    FeedbackModel(KelvaneFeedback::Config config, std::optional<QByteArray> screenshot, FeedbackStore store,
                  QObject* parent = nullptr);

    const KelvaneFeedback::Config& config() const { return config_; }
    const std::optional<QByteArray>& screenshot() const { return screenshot_; }
    const std::optional<std::string>& log() const { return log_; }
    const std::string& details() const { return details_; }
    const FeedbackStore& store() const { return store_; }

    // Off: `checkIdentity` asks nothing (the form's photographs).
    bool checksIdentity = true;
    // On: the form speaks as if a keyring kept the confirmed address, as the
    // form's photographs do on every machine.
    bool assumesKeyring = false;
    // Whether a confirmed address outlives the application: only a keyring
    // keeps its token.
    bool keepsAddress() const;

    const Step& step() const { return step_; }
    const std::string& email() const { return email_; }
    const std::string& name() const { return name_; }
    const std::string& code() const { return code_; }
    const std::string& pendingEmail() const { return pendingEmail_; }
    const FeedbackDraft& draft() const { return draft_; }
    const std::string& sendingAs() const { return sendingAs_; }
    bool signedInToApp() const { return signedInToApp_; }
    const std::optional<std::string>& message() const { return message_; }
    bool busy() const { return busy_; }
    int waiting() const { return waiting_; }

    void setEmail(const std::string& email);
    void setName(const std::string& name);
    void setCode(const std::string& code);
    // Every change of the draft is written at once: a crash loses nothing
    // typed, and a draft is a small file.
    void setDraft(const FeedbackDraft& draft);
    void editDraft(const std::function<void(FeedbackDraft&)>& edit);

    // What the form shows of the state, each name in it through its step:
    // who the report goes as ("Sending as …", the name and the address each
    // cut past mostNameCharacters: the form cuts the line where it ends and
    // gives it whole in its tip), the code step's note ("We sent a code to
    // …"), and the message, cut past mostMessageCharacters.
    static constexpr size_t mostMessageCharacters = 1000;
    static constexpr size_t mostNameCharacters = 4000;
    Sentence sendingAsLine() const;
    Sentence codeNote() const;
    std::optional<Sentence> shownMessage() const;

    // Setting a state directly, for the form's photographs.
    void show(Step step);
    void setPendingEmail(const std::string& email);
    void setSendingAs(const std::optional<std::string>& name, const std::string& email);

    // The asynchronous operations call `done`, when given, once they have
    // finished with every effect.
    void checkIdentity(Done done = {});
    void askForCode(Done done = {});
    void confirmCode(Done done = {});
    void useDifferentAddress();
    void send(Done done = {});
    void sendAnother();

    // The name, " · " and the address; the address alone without a name.
    static std::string label(const std::optional<std::string>& name, const std::string& email);
    // Trimmed of white space and line ends at both ends.
    static std::string trimmed(const std::string& text);

Q_SIGNALS:
    void changed();

private:
    FeedbackSender sender() const;
    FeedbackClient client() const;
    void takeReporter(const StoredReporter& reporter);
    // Who the report goes as, kept whole and as label() words it.
    void setSender(const std::optional<std::string>& name, const std::string& email);
    void clearSender();
    // Asks the service whom `auth` stands for; `checkIdentity`'s second half.
    void askIdentity(const FeedbackAuth& auth, Done finish);
    // Runs `then` once the reporter's token is known without waiting for
    // the keyring: at once, or when the keyring has answered.
    void whenCredentialKnown(std::function<void()> then);
    void reporterFetched();
    // The form after its send.
    void sent(const FeedbackSender::Outcome& outcome);
    void finishDraft();
    void recountWaiting();
    void credentialChanged() { ++credentialEpoch_; }
    void announce() { Q_EMIT changed(); }
    FeedbackReport report() const;

    KelvaneFeedback::Config config_;
    std::optional<QByteArray> screenshot_;
    FeedbackStore store_;
    std::optional<std::string> log_;
    std::string details_;

    Step step_;
    std::string email_;
    std::string name_;
    std::string code_;
    std::string pendingEmail_;
    FeedbackDraft draft_;
    std::string sendingAs_;
    struct Sender {
        std::optional<std::string> name;
        std::string email;
    };
    std::optional<Sender> sender_;
    bool signedInToApp_ = false;
    std::optional<std::string> message_;
    bool busy_ = false;
    int waiting_ = 0;

    // Counts every change of the credential the form stands on, so that an
    // answer to a check asked under an earlier one is not applied to it.
    uint64_t credentialEpoch_ = 0;
    // The keyring is being asked for the stored reporter's token; what needs
    // the token waits in `afterCredential_`, in order.
    bool credentialPending_ = false;
    std::vector<std::function<void()>> afterCredential_;
};

}  // namespace rigmere
