#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere {

// Why a tar archive could not be listed. `name` is the header's own name for
// an entry whose data run past the end.
class TarError : public std::runtime_error {
public:
    enum class Kind { noSize, runsPastEnd };

    TarError(Kind kind, std::string name);
    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }

private:
    Kind kind_;
    std::string name_;
};

// The regular files of a ustar archive (with GNU long names), listed once as
// names and byte ranges; member bytes are copied out only on request.
// Checksums are not checked; directories, links and pax headers are skipped.
class TarReader {
public:
    struct File {
        std::string name;
        uint64_t offset = 0;
        uint64_t size = 0;
    };

    // Takes the archive whole; throws TarError.
    explicit TarReader(std::string bytes);

    const std::vector<File>& files() const { return files_; }
    // Archive order, duplicates included.
    std::vector<std::string> names() const;
    // The bytes of the first member with exactly this name.
    std::optional<std::string> file(std::string_view name) const;
    std::optional<std::string_view> view(std::string_view name) const;
    // The member decoded as UTF-8 (invalid bytes replaced), white space and
    // line ends trimmed; empty when there is no such member.
    std::string text(std::string_view name) const;

private:
    std::string bytes_;
    std::vector<File> files_;
};

// The members of an archive still arriving (as it is unpacked), found as
// their headers come in: each call looks at the archive's bytes so far and
// reports the regular files whose headers are now whole, named as
// TarReader names them. A member's data may still be arriving. Walks no
// further once the archive ends or a header has no readable size (the
// whole reading reports that).
class TarHeaderWalk {
public:
    void advance(std::string_view soFar, const std::function<void(const TarReader::File&)>& found);

private:
    uint64_t next_ = 0;
    std::optional<std::string> longName_;
    bool ended_ = false;
};

}  // namespace rigmere
