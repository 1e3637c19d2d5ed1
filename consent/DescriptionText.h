#pragma once
// The consent description's text format, read without running anything: pairs name:'value'
// (single quotes pair up in order, no escape), blocks name:{body} (braces counted, quotes do
// not protect them), and the head before the first "popup_group". Names are found as the
// format has always found them: walking back from the opening quote or brace, past any text
// without a colon, to the first space, tab or comma before the colons. Every read is linear in
// the text, however it is written.
//   for (auto& p : game::readPairs("x:'1', onStart:'goto=game;'")) ...  // {"x","1"}, {"onStart",...}
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct DescriptionPair {
    std::string_view name, value;
};

struct DescriptionBlock {
    std::string_view name, body;
};

// The head (before the first "popup_group", wherever it stands) and the group part (from it
// on); without that text the whole description is head.
struct DescriptionParts {
    std::string_view head, group;
};
DescriptionParts splitDescription(std::string_view text);

// The pairs of a text, in order. A last quote without a partner is ignored.
std::vector<DescriptionPair> readPairs(std::string_view text);

// The blocks of a text at depth 0, in order; a "}" at depth 0 is ignored. A "{" that is never
// closed ends the reading and sets *unterminated.
std::vector<DescriptionBlock> parseObj(std::string_view text, bool* unterminated = nullptr);

// The element's class prefix: the text of its name before the first "_".
std::string_view elementPrefix(std::string_view elementName);

}  // namespace game
