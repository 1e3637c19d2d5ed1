// The Penner easing equations with begin 0, change 1 and duration 1.
#include <cctype>
#include <cmath>
#include <numbers>

#include "runtime/tween/Tween.h"

namespace rt::Eases {

namespace {
constexpr double kPi = std::numbers::pi;

double bounceOutAt(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// Amplitude below 1 cannot reach the end value: the equations fall back to 1 and a quarter period.
double elasticPhase(double& a, double p) {
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    return p / (2 * kPi) * std::asin(1 / a);
}
}  // namespace

Ease linear() {
    return [](double t) { return t; };
}

Ease quadIn() {
    return [](double t) { return t * t; };
}
Ease quadOut() {
    return [](double t) { return -t * (t - 2); };
}
Ease quadInOut() {
    return [](double t) {
        t *= 2;
        if (t < 1) return 0.5 * t * t;
        t -= 1;
        return -0.5 * (t * (t - 2) - 1);
    };
}

Ease cubicIn() {
    return [](double t) { return t * t * t; };
}
Ease cubicOut() {
    return [](double t) {
        t -= 1;
        return t * t * t + 1;
    };
}
Ease cubicInOut() {
    return [](double t) {
        t *= 2;
        if (t < 1) return 0.5 * t * t * t;
        t -= 2;
        return 0.5 * (t * t * t + 2);
    };
}

Ease quartIn() {
    return [](double t) { return t * t * t * t; };
}
Ease quartOut() {
    return [](double t) {
        t -= 1;
        return -(t * t * t * t - 1);
    };
}
Ease quartInOut() {
    return [](double t) {
        t *= 2;
        if (t < 1) return 0.5 * t * t * t * t;
        t -= 2;
        return -0.5 * (t * t * t * t - 2);
    };
}

Ease quintIn() {
    return [](double t) { return t * t * t * t * t; };
}
Ease quintOut() {
    return [](double t) {
        t -= 1;
        return t * t * t * t * t + 1;
    };
}
Ease quintInOut() {
    return [](double t) {
        t *= 2;
        if (t < 1) return 0.5 * t * t * t * t * t;
        t -= 2;
        return 0.5 * (t * t * t * t * t + 2);
    };
}

Ease sineIn() {
    return [](double t) { return 1 - std::cos(t * kPi / 2); };
}
Ease sineOut() {
    return [](double t) { return std::sin(t * kPi / 2); };
}
Ease sineInOut() {
    return [](double t) { return -0.5 * (std::cos(kPi * t) - 1); };
}

Ease expoIn() {
    return [](double t) { return t == 0 ? 0.0 : std::pow(2, 10 * (t - 1)); };
}
Ease expoOut() {
    return [](double t) { return t == 1 ? 1.0 : 1 - std::pow(2, -10 * t); };
}
Ease expoInOut() {
    return [](double t) {
        if (t == 0) return 0.0;
        if (t == 1) return 1.0;
        t *= 2;
        if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1));
        return 0.5 * (2 - std::pow(2, -10 * (t - 1)));
    };
}

Ease circIn() {
    return [](double t) { return -(std::sqrt(1 - t * t) - 1); };
}
Ease circOut() {
    return [](double t) {
        t -= 1;
        return std::sqrt(1 - t * t);
    };
}
Ease circInOut() {
    return [](double t) {
        t *= 2;
        if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
        t -= 2;
        return 0.5 * (std::sqrt(1 - t * t) + 1);
    };
}

Ease backIn(double s) {
    return [s](double t) { return t * t * ((s + 1) * t - s); };
}
Ease backOut(double s) {
    return [s](double t) {
        t -= 1;
        return t * t * ((s + 1) * t + s) + 1;
    };
}
Ease backInOut(double overshoot) {
    return [s = overshoot * 1.525](double t) {
        t *= 2;
        if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
        t -= 2;
        return 0.5 * (t * t * ((s + 1) * t + s) + 2);
    };
}

Ease elasticIn(double amplitude, double period) {
    return [amplitude, period](double t) {
        if (t == 0) return 0.0;
        if (t == 1) return 1.0;
        double a = amplitude, p = period;
        double s = elasticPhase(a, p);
        t -= 1;
        return -(a * std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
    };
}
Ease elasticOut(double amplitude, double period) {
    return [amplitude, period](double t) {
        if (t == 0) return 0.0;
        if (t == 1) return 1.0;
        double a = amplitude, p = period;
        double s = elasticPhase(a, p);
        return a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
    };
}
Ease elasticInOut(double amplitude, double period) {
    return [amplitude, period](double t) {
        if (t == 0) return 0.0;
        if (t == 1) return 1.0;
        double a = amplitude, p = period;
        double s = elasticPhase(a, p);
        t = t * 2 - 1;
        if (t < 0) return -0.5 * (a * std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
        return a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * 0.5 + 1;
    };
}

Ease bounceOut() { return bounceOutAt; }
Ease bounceIn() {
    return [](double t) { return 1 - bounceOutAt(1 - t); };
}
Ease bounceInOut() {
    return [](double t) {
        if (t < 0.5) return (1 - bounceOutAt(1 - t * 2)) * 0.5;
        return bounceOutAt(t * 2 - 1) * 0.5 + 0.5;
    };
}

namespace {
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Ease family(const std::string& name, int kind) {  // kind: 0 in, 1 out, 2 in-out
    using Maker = Ease (*)();
    struct Row {
        const char* name;
        Maker in, out, inOut;
    };
    static const Row rows[] = {
        {"quad", quadIn, quadOut, quadInOut},       {"regular", quadIn, quadOut, quadInOut},
        {"power1", quadIn, quadOut, quadInOut},     {"cubic", cubicIn, cubicOut, cubicInOut},
        {"power2", cubicIn, cubicOut, cubicInOut},  {"quart", quartIn, quartOut, quartInOut},
        {"power3", quartIn, quartOut, quartInOut},  {"quint", quintIn, quintOut, quintInOut},
        {"strong", quintIn, quintOut, quintInOut},  {"power4", quintIn, quintOut, quintInOut},
        {"sine", sineIn, sineOut, sineInOut},       {"expo", expoIn, expoOut, expoInOut},
        {"circ", circIn, circOut, circInOut},       {"bounce", bounceIn, bounceOut, bounceInOut},
    };
    if (name == "linear" || name == "none" || name == "power0") return linear();
    if (name == "back") return kind == 0 ? backIn() : kind == 1 ? backOut() : backInOut();
    if (name == "elastic") return kind == 0 ? elasticIn() : kind == 1 ? elasticOut() : elasticInOut();
    for (const Row& r : rows)
        if (name == r.name) return (kind == 0 ? r.in : kind == 1 ? r.out : r.inOut)();
    return nullptr;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

Ease byName(const std::string& name) {
    std::string n = lower(name);
    auto dot = n.rfind('.');
    if (dot != std::string::npos) {
        // "Quad.easeOut", "fl.transitions.easing.Regular.easeOut", "Linear.easeNone"
        std::string method = n.substr(dot + 1);
        std::string fam = n.substr(0, dot);
        if (auto prev = fam.rfind('.'); prev != std::string::npos) fam = fam.substr(prev + 1);
        if (method == "easenone") return fam == "linear" || fam == "none" || fam == "power0" ? linear() : nullptr;
        int kind = method == "easein" ? 0 : method == "easeout" ? 1 : method == "easeinout" ? 2 : -1;
        if (kind < 0) return nullptr;
        return family(fam, kind);
    }
    // Lower camel: "linear", "quadOut", "elasticIn", "strongInOut".
    if (n == "linear" || n == "easenone" || n == "none") return linear();
    for (auto [tail, kind] : {std::pair{"inout", 2}, {"out", 1}, {"in", 0}})
        if (endsWith(n, tail) && n.size() > std::string(tail).size())
            return family(n.substr(0, n.size() - std::string(tail).size()), kind);
    return nullptr;
}

}  // namespace rt::Eases
