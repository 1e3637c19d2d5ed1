// The Penner easing equations with begin 0, change 1 and duration 1.
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>

#include "runtime/tween/Tween.h"

namespace rt {

namespace {
constexpr double kPi = std::numbers::pi;

// Four arcs of one parabola. The factor 7.5625 is 2.75 squared, so the first arc reaches 1 exactly
// at t = 1 / 2.75, and each later arc is centred on its own lowest point and lifted so that it
// meets its neighbours at 1.
double bounceOutAt(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        // At t = 2 / 2.75 the offset becomes 0.5 / 2.75, which squares and scales to 0.25, and
        // with 0.75 added the arc ends at 1, where the next one begins.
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
    // The amplitude comes by reference because the caller's formula must use the raised value too,
    // not just the phase worked out from it.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    // asin takes nothing above 1, hence the branch for small amplitudes. The shift makes a * sin(2
    // * pi * s / p) equal 1, which cancels the end value at the far end of the wave. For a = 1 it
    // gives p / 4, so the two branches agree there.
    return p / (2 * kPi) * std::asin(1 / a);
}
}  // namespace

// None and Custom give a default Ease, as the arguments carry no function to call. The Back kinds
// later read a as their overshoot, the Elastic kinds read a as amplitude and b as period; the
// others ignore both.
Ease Ease::named(Kind kind, double a, double b) {
    Ease e;
    if (kind == Kind::None || kind == Kind::Custom) return e;
    e.kind_ = kind;
    e.a_ = a;
    e.b_ = b;
    return e;
}

// One switch instead of a call through a function object: tweens evaluate their ease every frame.
double Ease::operator()(double t) const {
    // t is not clamped here: callers pass 0 to 1, and the Circ kinds give NaN further out, where
    // the square root turns negative. Results may leave 0 to 1 for the Back and Elastic kinds.
    switch (kind_) {
        case Kind::Linear:
            return t;
        case Kind::QuadIn:
            return t * t;
        case Kind::QuadOut:
            return -t * (t - 2);
        case Kind::QuadInOut:
            // Doubling t lets each half of the run use a whole curve at half height. For t = 0.75
            // it becomes 1.5, then 0.5 in the second half, and the result is 0.875.
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            return -0.5 * (t * (t - 2) - 1);
        case Kind::CubicIn:
            return t * t * t;
        case Kind::CubicOut:
            t -= 1;
            return t * t * t + 1;
        case Kind::CubicInOut:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t + 2);
        case Kind::QuartIn:
            return t * t * t * t;
        case Kind::QuartOut:
            t -= 1;
            // An even power loses the sign of t - 1, so this is negated where the cubic and
            // quintic forms are not: t = 0.5 gives -(0.0625 - 1) = 0.9375.
            return -(t * t * t * t - 1);
        case Kind::QuartInOut:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);
        case Kind::QuintIn:
            return t * t * t * t * t;
        case Kind::QuintOut:
            t -= 1;
            return t * t * t * t * t + 1;
        case Kind::QuintInOut:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t * t * t + 2);
        case Kind::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case Kind::SineOut:
            return std::sin(t * kPi / 2);
        case Kind::SineInOut:
            return -0.5 * (std::cos(kPi * t) - 1);
        case Kind::ExpoIn:
            // The power never reaches 0: at t = 0 it would still give 2^-10, about 0.001, and the
            // tween would start with a small jump. ExpoOut has the same gap at its end.
            return t == 0 ? 0.0 : std::pow(2, 10 * (t - 1));
        case Kind::ExpoOut:
            return t == 1 ? 1.0 : 1 - std::pow(2, -10 * t);
        case Kind::ExpoInOut:
            if (t == 0) return 0.0;
            if (t == 1) return 1.0;
            t *= 2;
            if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1));
            return 0.5 * (2 - std::pow(2, -10 * (t - 1)));
        case Kind::CircIn:
            return -(std::sqrt(1 - t * t) - 1);
        case Kind::CircOut:
            t -= 1;
            return std::sqrt(1 - t * t);
        case Kind::CircInOut:
            t *= 2;
            if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5 * (std::sqrt(1 - t * t) + 1);
        case Kind::BackIn:
            // Negative while t is below a_ / (a_ + 1), which is the pull back before the start:
            // with a_ = 1 and t = 0.25 it gives -0.03125.
            return t * t * ((a_ + 1) * t - a_);
        case Kind::BackOut:
            t -= 1;
            return t * t * ((a_ + 1) * t + a_) + 1;
        case Kind::BackInOut:
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((a_ + 1) * t - a_));
            t -= 2;
            return 0.5 * (t * t * ((a_ + 1) * t + a_) + 2);
        case Kind::ElasticIn: {
            // Both ends are returned exactly, since the decaying wave leaves a remainder at one
            // end and rounding may leave one at the other.
            if (t == 0) return 0.0;
            if (t == 1) return 1.0;
            // Copies, because elasticPhase may raise the amplitude and this operator is const.
            double a = a_, p = b_;
            double s = elasticPhase(a, p);
            t -= 1;
            return -(a * std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
        }
        case Kind::ElasticOut: {
            if (t == 0) return 0.0;
            if (t == 1) return 1.0;
            double a = a_, p = b_;
            double s = elasticPhase(a, p);
            return a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
        }
        case Kind::ElasticInOut: {
            if (t == 0) return 0.0;
            if (t == 1) return 1.0;
            double a = a_, p = b_;
            double s = elasticPhase(a, p);
            // Now -1 to 1, with the growing wave before 0 and the fading one after; both halves
            // come to 0.5 at the middle.
            t = t * 2 - 1;
            if (t < 0) return -0.5 * (a * std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
            return a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * 0.5 + 1;
        }
        case Kind::BounceIn:
            // The outward bounce reversed in time and turned upside down.
            return 1 - bounceOutAt(1 - t);
        case Kind::BounceOut:
            return bounceOutAt(t);
        case Kind::BounceInOut:
            if (t < 0.5) return (1 - bounceOutAt(1 - t * 2)) * 0.5;
            return bounceOutAt(t * 2 - 1) * 0.5 + 0.5;
        case Kind::Custom:
            return (*custom_)(t);
        case Kind::None:
            break;
    }
    // An empty ease fails as an empty std::function does, so callers test it first, as the tween
    // step does.
    throw std::bad_function_call();
}

namespace Eases {

using K = Ease::Kind;

Ease linear() {
    return Ease::named(K::Linear);
}
Ease quadIn() {
    return Ease::named(K::QuadIn);
}
Ease quadOut() {
    return Ease::named(K::QuadOut);
}
Ease quadInOut() {
    return Ease::named(K::QuadInOut);
}
Ease cubicIn() {
    return Ease::named(K::CubicIn);
}
Ease cubicOut() {
    return Ease::named(K::CubicOut);
}
Ease cubicInOut() {
    return Ease::named(K::CubicInOut);
}
Ease quartIn() {
    return Ease::named(K::QuartIn);
}
Ease quartOut() {
    return Ease::named(K::QuartOut);
}
Ease quartInOut() {
    return Ease::named(K::QuartInOut);
}
Ease quintIn() {
    return Ease::named(K::QuintIn);
}
Ease quintOut() {
    return Ease::named(K::QuintOut);
}
Ease quintInOut() {
    return Ease::named(K::QuintInOut);
}
Ease sineIn() {
    return Ease::named(K::SineIn);
}
Ease sineOut() {
    return Ease::named(K::SineOut);
}
Ease sineInOut() {
    return Ease::named(K::SineInOut);
}
Ease expoIn() {
    return Ease::named(K::ExpoIn);
}
Ease expoOut() {
    return Ease::named(K::ExpoOut);
}
Ease expoInOut() {
    return Ease::named(K::ExpoInOut);
}
Ease circIn() {
    return Ease::named(K::CircIn);
}
Ease circOut() {
    return Ease::named(K::CircOut);
}
Ease circInOut() {
    return Ease::named(K::CircInOut);
}
Ease backIn(double s) {
    return Ease::named(K::BackIn, s);
}
Ease backOut(double s) {
    return Ease::named(K::BackOut, s);
}
Ease backInOut(double overshoot) {
    // The factor is applied once here, so the stored a_ is already the scaled one: an overshoot of
    // 2 is kept as 3.05.
    return Ease::named(K::BackInOut, overshoot * 1.525);
}
// An amplitude below 1 is stored as given and raised only when the ease is evaluated.
Ease elasticIn(double amplitude, double period) {
    return Ease::named(K::ElasticIn, amplitude, period);
}
Ease elasticOut(double amplitude, double period) {
    return Ease::named(K::ElasticOut, amplitude, period);
}
Ease elasticInOut(double amplitude, double period) {
    return Ease::named(K::ElasticInOut, amplitude, period);
}
Ease bounceIn() {
    return Ease::named(K::BounceIn);
}
Ease bounceOut() {
    return Ease::named(K::BounceOut);
}
Ease bounceInOut() {
    return Ease::named(K::BounceInOut);
}

namespace {
std::string lower(std::string s) {
    // The cast matters: tolower is undefined for negative values other than EOF, which a plain
    // char may hold for bytes above 127.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Expects a name already in lower case. An unknown name gives an empty Ease, not an error.
Ease family(const std::string& name, int kind) {  // kind: 0 in, 1 out, 2 in-out
    using Maker = Ease (*)();
    struct Row {
        const char* name;
        Maker in, out, inOut;
    };
    // Several names share one set of curves. Back and elastic are missing because their makers
    // take parameters and do not fit Maker; they are handled below with default arguments.
    static const Row rows[] = {
        {"quad", quadIn, quadOut, quadInOut},      {"regular", quadIn, quadOut, quadInOut},
        {"power1", quadIn, quadOut, quadInOut},    {"cubic", cubicIn, cubicOut, cubicInOut},
        {"power2", cubicIn, cubicOut, cubicInOut}, {"quart", quartIn, quartOut, quartInOut},
        {"power3", quartIn, quartOut, quartInOut}, {"quint", quintIn, quintOut, quintInOut},
        {"strong", quintIn, quintOut, quintInOut}, {"power4", quintIn, quintOut, quintInOut},
        {"sine", sineIn, sineOut, sineInOut},      {"expo", expoIn, expoOut, expoInOut},
        {"circ", circIn, circOut, circInOut},      {"bounce", bounceIn, bounceOut, bounceInOut},
    };
    // The direction is ignored here, so "linear.easeIn" is plain linear.
    if (name == "linear" || name == "none" || name == "power0") return linear();
    if (name == "back") return kind == 0 ? backIn() : kind == 1 ? backOut() : backInOut();
    if (name == "elastic") return kind == 0 ? elasticIn() : kind == 1 ? elasticOut() : elasticInOut();
    for (const Row& r : rows)
        if (name == r.name) return (kind == 0 ? r.in : kind == 1 ? r.out : r.inOut)();
    return nullptr;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first, or the unsigned subtraction would wrap for a short string.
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
        // Keeps just the last part before the method: "fl.transitions.easing.regular" becomes
        // "regular".
        if (auto prev = fam.rfind('.'); prev != std::string::npos) fam = fam.substr(prev + 1);
        // Valid for the linear names alone; "Quad.easeNone" gives an empty Ease.
        if (method == "easenone")
            return fam == "linear" || fam == "none" || fam == "power0" ? linear() : nullptr;
        int kind = method == "easein" ? 0 : method == "easeout" ? 1 : method == "easeinout" ? 2 : -1;
        if (kind < 0) return nullptr;
        return family(fam, kind);
    }
    // Lower camel: "linear", "quadOut", "elasticIn", "strongInOut".
    if (n == "linear" || n == "easenone" || n == "none") return linear();
    // "inout" has to be tried before "out": "quadinout" also ends in "out", which would leave the
    // unknown family "quadin". The size test rejects a bare "in" or "out", which has no family
    // name.
    for (auto [tail, kind] : {std::pair{"inout", 2}, {"out", 1}, {"in", 0}})
        if (endsWith(n, tail) && n.size() > std::string(tail).size())
            return family(n.substr(0, n.size() - std::string(tail).size()), kind);
    return nullptr;
}

}  // namespace Eases

}  // namespace rt
