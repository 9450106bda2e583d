#pragma once
#include <functional>
#include <memory>
#include <string>

#include "util/ShownText.h"
#include "windows/common/VirtualList.h"
#include "windows/dante/model/SearchHits.h"
#include "windows/dante/model/SearchTable.h"

namespace rigmere {

// The Dante window's search page: the devices, transmit channels and
// receive channels that match the window's query, each row one click from
// its device page. One painted list, since one letter can match thousands.
class SearchPage : public QWidget {
public:
    using Open = std::function<void(const std::string& device)>;

    // The table is the window's, made once for its preset; the page keeps
    // it while it lives.
    // A hit's device itself; without it a hit opens its device by name.
    using OpenItem = std::function<void(const SidebarItem& device)>;

    SearchPage(std::shared_ptr<const SearchTable> table, const Query& query, Navigator& nav, Open open,
               OpenItem openItem = {}, QWidget* parent = nullptr);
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
        ShownText text;  // captions and the no-match line
    };
    // Made on demand: a line for each of a hundred thousand hits would cost
    // more than finding them.
    size_t lineCount() const { return lineCount_; }
    Line line(size_t row) const;
    // The line's kind and, for a hit, its place in its list.
    std::pair<Line::Kind, size_t> kindOf(size_t row) const;
    // Runs the click of a hit row, as a mouse click would.
    void click(int line);

private:
    class Rows;

    void openDevice(const Device& device);

    struct Section {
        ShownText title;
        Line::Kind kind;
        size_t count;
    };

    std::shared_ptr<const SearchTable> table_;
    const PresetIndex& index_;
    Query query_;
    Navigator& nav_;
    Open open_;
    OpenItem openItem_;
    SearchHits hits_;
    std::vector<Section> sections_;  // the lists that have hits, in order
    size_t lineCount_ = 0;
    std::unique_ptr<Rows> rows_;
    VirtualList* list_ = nullptr;
};

}  // namespace rigmere
