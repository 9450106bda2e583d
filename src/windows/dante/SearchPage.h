#pragma once
#include <functional>
#include <memory>
#include <string>

#include "windows/common/VirtualList.h"
#include "windows/dante/model/SearchHits.h"

namespace rigmere {

// The Dante window's search page: the devices, transmit channels and
// receive channels that match the window's query, each row one click from
// its device page. One painted list, since one letter can match thousands.
class SearchPage : public QWidget {
public:
    using Open = std::function<void(const std::string& device)>;

    SearchPage(const PresetIndex& index, const Query& query, Navigator& nav, Open open, QWidget* parent = nullptr);
    ~SearchPage() override;

    const SearchHits& hits() const { return hits_; }
    VirtualList* list() const { return list_; }

    // One line of the list: a caption, a hit, the no-match line, a margin.
    struct Line {
        enum class Kind { caption, device, tx, rx, noMatch, margin };
        Kind kind = Kind::margin;
        size_t hit = 0;
        bool firstInSection = false;
        bool lastInSection = false;
        std::string text;  // captions and the no-match line
    };
    const std::vector<Line>& lines() const { return lines_; }
    // Runs the click of a hit row, as a mouse click would.
    void click(int line);

private:
    class Rows;

    const PresetIndex& index_;
    Query query_;
    Navigator& nav_;
    Open open_;
    SearchHits hits_;
    std::vector<Line> lines_;
    std::unique_ptr<Rows> rows_;
    VirtualList* list_ = nullptr;
};

}  // namespace rigmere
