#include "consent/DescriptionText.h"

namespace game {

namespace {

// The name that a walk back from the current position would find, kept up to date while the
// text is read forward, so that finding a name never walks: the walk passes over everything
// up to the nearest colon, then runs on to the first space, tab or comma, and the name ends at
// the leftmost colon after that separator.
class NameTracker {
  public:
    void see(std::string_view text, size_t i) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == ',') {
            lastSep_ = i;
            firstColon_ = kNone;
        } else if (c == ':') {
            if (firstColon_ == kNone) firstColon_ = i;
            nameBegin_ = lastSep_ == kNone ? 0 : lastSep_ + 1;
            nameEnd_ = firstColon_;
            anyColon_ = true;
        }
    }
    // The name for an opening quote or brace at the current position; empty without a colon.
    std::string_view name(std::string_view text) const {
        if (!anyColon_) return {};
        return text.substr(nameBegin_, nameEnd_ - nameBegin_);
    }

  private:
    static constexpr size_t kNone = std::string_view::npos;
    size_t lastSep_ = kNone, firstColon_ = kNone;
    size_t nameBegin_ = 0, nameEnd_ = 0;
    bool anyColon_ = false;
};

}  // namespace

DescriptionParts splitDescription(std::string_view text) {
    size_t at = text.find("popup_group");
    if (at == std::string_view::npos) return {text, {}};
    return {text.substr(0, at), text.substr(at)};
}

std::vector<DescriptionPair> readPairs(std::string_view text) {
    std::vector<DescriptionPair> pairs;
    NameTracker names;
    bool open = false;
    size_t valueBegin = 0;
    std::string_view name;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') {
            if (!open) {
                name = names.name(text);
                valueBegin = i + 1;
            } else {
                pairs.push_back({name, text.substr(valueBegin, i - valueBegin)});
            }
            open = !open;
        }
        names.see(text, i);
    }
    return pairs;
}

std::vector<DescriptionBlock> parseObj(std::string_view text, bool* unterminated) {
    std::vector<DescriptionBlock> blocks;
    NameTracker names;
    size_t depth = 0, bodyBegin = 0;
    std::string_view name;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') {
            if (depth == 0) {
                name = names.name(text);
                bodyBegin = i + 1;
            }
            ++depth;
        } else if (c == '}' && depth > 0) {
            if (--depth == 0) blocks.push_back({name, text.substr(bodyBegin, i - bodyBegin)});
        }
        names.see(text, i);
    }
    if (unterminated) *unterminated = depth > 0;
    return blocks;
}

std::string_view elementPrefix(std::string_view elementName) {
    return elementName.substr(0, elementName.find('_'));
}

}  // namespace game
