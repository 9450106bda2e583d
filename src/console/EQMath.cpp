/*
 * Turns EQ bands and filters into second-order sections and adds up their levels in dB. An
 * EQPicture is filled once from a set and keeps its sections by stage; its curve methods use just
 * the stages that are in. Coefficients stay unnormalised, since evaluate() divides by the whole
 * denominator, a0 included. The last part puts bands and values into words and colours.
 */
#include "console/EQMath.h"

#include "console/CFormat.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace rigmere {
namespace EQMath {

namespace {

// Clamps to 10 to 21600 Hz, the top being 0.9 of half the sample rate, which keeps the sine
// positive. This holds for the design alone; Trig takes the frequency it is given.
double designAngle(double f) {
    if (f <= 10) return 2 * M_PI * 10 / sampleRate;
    return 2 * M_PI * std::min(f, 21600.0) / sampleRate;
}

struct Trig {
    double c1, s1, c2, s2;
    explicit Trig(double f) {
        double w = 2 * M_PI * f / sampleRate;
        c1 = std::cos(w), s1 = std::sin(w), c2 = std::cos(2 * w), s2 = std::sin(2 * w);
    }
};

double evaluate(const Biquad& s, const Trig& t) {
    double nr = s.b0 + s.b1 * t.c1 + s.b2 * t.c2, ni = s.b1 * t.s1 + s.b2 * t.s2;
    double dr = s.a0 + s.a1 * t.c1 + s.a2 * t.c2, di = s.a1 * t.s1 + s.a2 * t.s2;
    // The floors avoid a division by zero and the logarithm of zero, and limit a null to -300 dB.
    double d2 = std::max(dr * dr + di * di, 1e-30);
    double ratio = std::max((nr * nr + ni * ni) / d2, 1e-30);
    return 10 * std::log10(ratio);
}

struct ShelfTerms {
    double A, c, s;
};

ShelfTerms shelfTerms(double f, double q, double gain) {
    double w0 = designAngle(f);
    double A = std::pow(10, gain / 40);
    // The floor on q also keeps a value of 0 from dividing by zero.
    double alpha = std::sin(w0) / (2 * std::max(q, 0.05));
    return {A, std::cos(w0), 2 * std::sqrt(A) * alpha};
}

}  // namespace

Biquad bell(double f, double q, double gain) {
    double w0 = designAngle(f);
    // A is the square root of the peak amplitude: 12 dB gives A of about 1.995 and a peak of about
    // 3.98. A gain of 0 makes numerator and denominator equal, which is a flat section.
    double A = std::pow(10, gain / 40);
    double alpha = std::sin(w0) / (2 * std::max(q, 0.05));
    double c = std::cos(w0);
    return {1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A};
}

// At 0 Hz the section comes to A squared, the full gain, and at half the sample rate to 1.
Biquad lowShelf(double f, double q, double gain) {
    auto [A, c, s] = shelfTerms(f, q, gain);
    return {A * ((A + 1) - (A - 1) * c + s), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - s),
            (A + 1) + (A - 1) * c + s,       -2 * ((A - 1) + (A + 1) * c),     (A + 1) + (A - 1) * c - s};
}

// The low shelf with the signs of the cosine and of the middle terms turned, which moves the full
// gain to the top end.
Biquad highShelf(double f, double q, double gain) {
    auto [A, c, s] = shelfTerms(f, q, gain);
    return {A * ((A + 1) + (A - 1) * c + s), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - s),
            (A + 1) - (A - 1) * c + s,       2 * ((A - 1) - (A + 1) * c),       (A + 1) - (A - 1) * c - s};
}

std::vector<Biquad> pass(double f, bool high) {
    double w0 = designAngle(f);
    double c = std::cos(w0);
    double b0 = high ? (1 + c) / 2 : (1 - c) / 2;
    double b1 = high ? -(1 + c) : 1 - c;
    std::vector<Biquad> out;
    // The divisors are 2Q for Q of 0.5412 and 1.3066. Their product, 0.7071, puts the pair at -3
    // dB at the cutoff.
    for (double divisor : {1.0823922, 2.613126}) {
        double alpha = std::sin(w0) / divisor;
        out.push_back({b0, b1, b0, 1 + alpha, -2 * c, 1 - alpha});
    }
    return out;
}

double dB(const Biquad& section, double frequency) { return evaluate(section, Trig(frequency)); }

// Levels in dB add where magnitudes multiply. No sections means a flat curve, 0 dB.
double response(const std::vector<Biquad>& sections, double frequency) {
    if (sections.empty()) return 0;
    Trig t(frequency);
    double sum = 0;
    for (const Biquad& s : sections) sum += evaluate(s, t);
    return sum;
}

// Has to name the same shapes as sections(), which passes over the others.
bool drawable(const DigicoBand& band) { return band.shape == 1 || band.shape == 3 || band.shape == 4; }

std::vector<Biquad> sections(const DigicoEQ& eq) {
    std::vector<Biquad> out;
    for (const DigicoBand& b : eq.bands) {
        double f = b.frequency, q = b.q, g = b.gain;
        if (b.shape == 1) out.push_back(bell(f, q, g));
        if (b.shape == 3) out.push_back(lowShelf(f, q, g));
        if (b.shape == 4) out.push_back(highShelf(f, q, g));
    }
    return out;
}

std::vector<Biquad> sections(const DigicoFilters& filters) {
    std::vector<Biquad> out;
    if (filters.hpfIn)
        for (const Biquad& s : pass(filters.hpf, true)) out.push_back(s);
    if (filters.lpfIn)
        for (const Biquad& s : pass(filters.lpf, false)) out.push_back(s);
    return out;
}

const std::vector<double>& frequencies() {
    // Built on the first call and shared afterwards. Entry 80 is 200 Hz and entry 240 is 20 kHz.
    static const std::vector<double> list = [] {
        std::vector<double> f(241);
        for (int i = 0; i <= 240; ++i) f[size_t(i)] = 20 * std::pow(1000.0, i / 240.0);
        return f;
    }();
    return list;
}

}  // namespace EQMath

// Stages are added in a fixed order, and just for the parts the set has. An EQ that is out keeps
// its stage, but without sections.
EQPicture::EQPicture(const DigicoEQSet& set) {
    auto filterStage = [&](const std::string& name, const DigicoFilters& f) {
        stages_.push_back({name, f.hpfIn || f.lpfIn, EQMath::sections(f)});
    };
    auto eqStage = [&](const std::string& name, const DigicoEQ& eq) {
        stages_.push_back({name, eq.isIn, eq.isIn ? EQMath::sections(eq) : std::vector<EQMath::Biquad>{}});
    };
    if (set.filters) filterStage("Filters", *set.filters);
    if (set.sd) eqStage("SD EQ", *set.sd);
    if (set.mustardFilters) filterStage("Mustard filters", *set.mustardFilters);
    if (set.mustard) eqStage("Mustard EQ", *set.mustard);
}

bool EQPicture::anyIn() const {
    return std::any_of(stages_.begin(), stages_.end(), [](const Stage& s) { return s.isIn; });
}

std::vector<EQMath::Biquad> EQPicture::all() const {
    std::vector<EQMath::Biquad> out;
    for (const Stage& s : stages_)
        if (s.isIn) out.insert(out.end(), s.sections.begin(), s.sections.end());
    return out;
}

// Gathers the sections anew on each call; for many frequencies take all() once, as shapes() does.
double EQPicture::total(double frequency) const { return EQMath::response(all(), frequency); }

bool EQPicture::shapes() const {
    auto sections = all();
    for (double f : EQMath::frequencies())
        if (std::fabs(EQMath::response(sections, f)) > 0.05) return true;
    return false;
}

namespace EQWords {

std::string band(const DigicoBand& band) {
    static const char* words[] = {"HF", "HMF", "LMF", "LF"};
    // A negative index counts as 0. Indexes from 4 up wrap round, so 5 gives "pre-insert HMF".
    int64_t index = std::max<int64_t>(band.index, 0);
    return std::string(index >= 4 ? "pre-insert " : "") + words[index % 4];
}

std::string shape(const DigicoBand& band) {
    switch (band.shape) {
        case 1: return "bell";
        case 2: return "filter (not drawn)";
        case 3: return "low shelf";
        case 4: return "high shelf";
        default: return fmt::format("shape {} (not drawn)", band.shape);
    }
}

// The unit is chosen before rounding, so 999.6 reads "1000 Hz" and 9996 reads "10.00 kHz".
std::string hz(float f) {
    if (f < 1000) return console::cformat("%.0f Hz", double(f));
    float k = f / 1000.0f;
    if (f < 10000) return console::cformat("%.2f kHz", double(k));
    return console::cformat("%.1f kHz", double(k));
}

std::string gain(float g) {
    if (std::fabs(g) < 0.005f) return "0 dB";
    return console::cformat("%+.1f dB", double(g));
}

// Wraps by four as band() does, so a pre-insert band shares the colour of its counterpart.
Colour colour(const DigicoBand& band) {
    static const Colour colours[] = {{0.25, 0.55, 0.95}, {0.25, 0.7, 0.35}, {0.9, 0.75, 0.15}, {0.85, 0.25, 0.2}};
    return colours[std::max<int64_t>(band.index, 0) % 4];
}

}  // namespace EQWords
}  // namespace rigmere
