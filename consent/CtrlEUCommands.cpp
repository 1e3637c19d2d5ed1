// The consent command language: command lists cut into pieces, statements, operands,
// conditions and bracket blocks, the gotos and the end of the popups. A failing statement or
// operand throws rt::Error, which stops the command list that holds it (runCommands traces it).
#include <cctype>
#include <cmath>

#include "consent/BootUp.h"
#include "consent/CommandText.h"
#include "consent/CtrlEU.h"
#include "consent/PopupKeys.h"
#include "consent/PrivacyPolicy.h"
#include "consent/elements/OrbEf.h"
#include "consent/elements/OrbPopup.h"
#include "runtime/core/Error.h"
#include "runtime/core/Trace.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

namespace {

// Command lists inside command lists (pieces, blocks) go no deeper than blocks can nest.
constexpr int kMaxNesting = 4 * kMaxBlockDepth;

// A value as the language compares and traces it: null is the text "null".
std::string valueText(const rt::Value& v) {
    return v.isNullish() ? std::string("null") : v.toString();
}

// A value as the ordering comparisons read it: flags count 1 and 0, a text that spells no
// number (and null) is no number.
double orderNumber(const rt::Value& v) {
    if (v.isNullish()) return NAN;
    if (v.isString()) return v.str().empty() ? NAN : rt::stringToNumber(v.str());
    return v.toNumber();
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

// What a statement or operand names before its first ".": an element, or the popup container.
KeyTarget CtrlEU::keyTarget(const rt::Ref<rt::DisplayObject>& named) const {
    if (named == curPopUp) return {named.get(), KeyTarget::Kind::Popup};
    return KeyTarget::element(static_cast<OrbEf*>(named.get()));
}

void CtrlEU::runCommands(std::string list) {
    if (runDepth_ >= MAX_RUN_DEPTH) {
        rt::trace("[CtrlEU] command lists run inside one another deeper than " +
                  std::to_string(MAX_RUN_DEPTH) + ": \"" + list.substr(0, 60) + "\" not run");
        return;
    }
    ++runDepth_;
    try {
        parseCmdList(list, 0);
    } catch (const rt::Error& e) {
        rt::trace(std::string("[CtrlEU] ") + e.what());
    }
    --runDepth_;
}

void CtrlEU::parseCmdList(std::string_view str, int nest) {
    if (nest > kMaxNesting) throw rt::RangeError("command lists nested too deeply");
    CommandSplit split = splitCommandList(str);
    if (split.pieces.size() == 1 && split.error.empty()) {
        parseCmd(str, nest);  // the whole text, any tail included
    } else {
        for (std::string_view piece : split.pieces) parseCmdList(piece, nest + 1);
    }
    if (!split.error.empty())
        throw rt::SyntaxError(split.error + ": the rest of \"" + std::string(str.substr(0, 60)) +
                              "\" not run");
}

void CtrlEU::parseCmd(std::string_view piece, int nest) {
    BracketGroup block = firstGroup(piece, '[');
    if (block.found && !block.matched)
        throw rt::SyntaxError(block.tooDeep ? "blocks nested deeper than " + std::to_string(kMaxBlockDepth)
                                            : "a \"[\" without its \"]\"");
    if (!block.found || block.inside.empty()) return doResult(piece);
    if (piece.find("if") == std::string_view::npos) return doResult(block.inside);
    BracketGroup condition = firstGroup(piece, '(');
    if (!condition.found) throw rt::SyntaxError("a condition without its \"(...)\"");
    if (!condition.matched) throw rt::SyntaxError("a \"(\" without its \")\"");
    if (checkCondition(condition.inside)) parseCmdList(block.inside, nest + 1);
}

bool CtrlEU::checkCondition(std::string_view condition) {
    Comparison c = readComparison(condition);
    if (c.op.empty())
        throw rt::SyntaxError("a condition without a comparison: \"" + std::string(condition) + "\"");
    rt::Value left = toValue(c.left), right = toValue(c.right);
    if (c.op == "==") return valueText(left) == valueText(right);
    if (c.op == "!=") return valueText(left) != valueText(right);
    double a = orderNumber(left), b = orderNumber(right);
    if (std::isnan(a) || std::isnan(b)) return false;
    if (c.op == ">=") return a >= b;
    if (c.op == "<=") return a <= b;
    if (c.op == ">") return a > b;
    return a < b;
}

void CtrlEU::doResult(std::string_view statement) {
    StatementWords w = statementWords(statement);
    if (!w.found) return;  // no statement: nothing to do
    std::string left(w.left), right(w.right);
    if (left == "save") return save();
    if (left == "goto") return gotoPopup(right);
    if (left == "tr") return BootUp::log_trace("\t" + right + " = " + valueText(toValue(w.right)));
    if (left == "btnMainConsent") {
        btnMainConsent->setScaleX(boundScale(keyNumber(toValue(w.right))));
        return setRaw("int_btn_consent", btnMainConsent->scaleX());
    }
    size_t dot = left.find('.');
    if (dot != std::string::npos) {
        if (auto target = element(std::string_view(left).substr(0, dot))) {
            return setKeyPath(keyTarget(target), std::string_view(left).substr(dot + 1), toValue(w.right));
        }
        return setVal(left.substr(dot + 1), toValue(w.right));
    }
    setVal(left, toValue(w.right));
}

rt::Value CtrlEU::toValue(std::string_view word) {
    if (word == "true") return true;
    if (word == "false") return false;
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.'))
        return rt::stringToNumber(word);
    if (startsWith(word, "str_")) return std::string(word.substr(4));
    if (startsWith(word, "cmd_")) return std::string(word.substr(4)) + ";";
    size_t dot = word.find('.');
    if (dot == std::string_view::npos) return getVal(std::string(word));
    if (auto target = element(word.substr(0, dot))) {
        return getKeyPath(keyTarget(target), word.substr(dot + 1));
    }
    return getVal(std::string(word.substr(dot + 1)));
}

void CtrlEU::gotoPopup(const std::string& arg) {
    if (arg == "privacy") return openPrivacyPage();
    if (arg == "game") {
        if (building_)
            pendingGoto_ = arg;
        else
            toGame();
        return;
    }
    if (!makePopup(arg)) throw rt::ArgumentError("goto " + arg + ": no such popup");
}

void CtrlEU::toGame() {
    if (getVal("int_callback").isNull()) setRaw("int_callback", 1);
    save();
    ++endedCount_;
    if (auto closed = PrivacyPolicy::INS().allFormsClosedFun) rt::absorb(closed);
    dispose();
}

}  // namespace game
