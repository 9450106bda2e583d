#include "windows/common/model/SpareWidth.h"

#include <algorithm>
#include <numeric>

namespace rigmere {

namespace {

double lackOf(const SpareColumn& column) { return column.grows ? std::max(0.0, column.needed - column.width) : 0.0; }

double slackOf(const SpareColumn& column) {
    if (!column.least) return 0;
    return std::max(0.0, column.width - std::max(*column.least, column.needed));
}

// Shares `room` (less than the sum of `lacks`) out level by level: every
// cut column gets the same, and one that needs less gets only that, so a
// name a few points short is whole before a long list takes the rest.
std::vector<double> fillLevel(const std::vector<double>& lacks, double room) {
    std::vector<size_t> order(lacks.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lacks[a] < lacks[b]; });
    std::vector<double> given(lacks.size(), 0);
    size_t left = 0;
    for (size_t i : order) left += lacks[i] > 0 ? 1 : 0;
    for (size_t i : order) {
        if (lacks[i] <= 0) continue;
        const double level = room / double(left);
        given[i] = std::min(lacks[i], level);
        room -= given[i];
        --left;
    }
    return given;
}

}  // namespace

std::vector<double> shareSpareWidth(const std::vector<SpareColumn>& columns, double available, Leftover leftover) {
    std::vector<double> widths;
    widths.reserve(columns.size());
    double used = 0, lacking = 0, slack = 0, growing = 0;
    for (const SpareColumn& column : columns) {
        widths.push_back(column.width);
        used += column.width;
        lacking += lackOf(column);
        slack += slackOf(column);
        if (column.grows) growing += column.width;
    }
    double spare = std::max(0.0, available - used);

    // Room the spare width leaves short is taken from the columns that hold
    // less than they have.
    if (lacking > spare && slack > 0) {
        const double taken = std::min(slack, lacking - spare);
        for (size_t i = 0; i < columns.size(); ++i) widths[i] -= taken * slackOf(columns[i]) / slack;
        spare += taken;
    }
    if (spare <= 0) return widths;

    // First the cut columns, up to what each needs.
    if (lacking > 0) {
        if (spare >= lacking) {
            for (size_t i = 0; i < columns.size(); ++i) widths[i] += lackOf(columns[i]);
            spare -= lacking;
        } else {
            std::vector<double> lacks;
            lacks.reserve(columns.size());
            for (const SpareColumn& column : columns) lacks.push_back(lackOf(column));
            const std::vector<double> given = fillLevel(lacks, spare);
            for (size_t i = 0; i < columns.size(); ++i) widths[i] += given[i];
            spare = 0;
        }
    }
    // Then the rest over every growing column.
    if (leftover == Leftover::spread && spare > 0 && growing > 0)
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].grows) widths[i] += spare * columns[i].width / growing;
    return widths;
}

std::vector<double> shareByNeed(const std::vector<double>& needs, double total) {
    if (needs.empty()) return {};
    total = std::max(0.0, total);
    double sum = 0;
    for (double need : needs) sum += std::max(0.0, need);
    if (sum <= total) {
        std::vector<double> widths;
        widths.reserve(needs.size());
        const double even = (total - sum) / double(needs.size());
        for (double need : needs) widths.push_back(std::max(0.0, need) + even);
        return widths;
    }
    return fillLevel(needs, total);
}

}  // namespace rigmere
