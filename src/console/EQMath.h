#pragma once
#include <string>
#include <vector>

#include "console/DigicoModel.h"

namespace rigmere {

// Second-order sections of a strip's EQ and their magnitude response.
namespace EQMath {

inline constexpr double sampleRate = 48000;

struct Biquad {
    double b0 = 0, b1 = 0, b2 = 0, a0 = 0, a1 = 0, a2 = 0;
    bool operator==(const Biquad&) const = default;
};

Biquad bell(double frequency, double q, double gain);
Biquad lowShelf(double frequency, double q, double gain);
Biquad highShelf(double frequency, double q, double gain);
// A 24 dB per octave Butterworth pair.
std::vector<Biquad> pass(double frequency, bool high);

double dB(const Biquad& section, double frequency);
double response(const std::vector<Biquad>& sections, double frequency);

bool drawable(const DigicoBand& band);
std::vector<Biquad> sections(const DigicoEQ& eq);
std::vector<Biquad> sections(const DigicoFilters& filters);

// 241 frequencies, 80 a decade from 20 Hz to 20 kHz.
const std::vector<double>& frequencies();

}  // namespace EQMath

// The stages a strip's EQ curves are drawn from.
class EQPicture {
public:
    struct Stage {
        std::string name;
        bool isIn = false;
        std::vector<EQMath::Biquad> sections;
    };

    explicit EQPicture(const DigicoEQSet& set);

    const std::vector<Stage>& stages() const { return stages_; }
    bool anyIn() const;
    std::vector<EQMath::Biquad> all() const;
    double total(double frequency) const;
    // The combined curve departs from flat by more than 0.05 dB somewhere.
    bool shapes() const;

private:
    std::vector<Stage> stages_;
};

struct Colour {
    double red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};

namespace EQWords {

std::string band(const DigicoBand& band);
std::string shape(const DigicoBand& band);
std::string hz(float frequency);
std::string gain(float gain);
// Opaque sRGB.
Colour colour(const DigicoBand& band);

}  // namespace EQWords
}  // namespace rigmere
