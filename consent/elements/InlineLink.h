#pragma once
// The inline link of a popup text: "See <a color=0xFF9715 underline=1 onPress=[goto=p2;]>here</a>."
// shows "See here." with "here" formatted, and a press on it runs "goto=p2;". Only the first
// link counts; a further "<a" stays in the text as written. The link's formats are read from the
// whole text (normally they stand in its tag). A tag without its ">" or "</a>" shows the whole
// text as written, with no link; an empty link has no characters to press; an "onPress=[" without
// its "]" leaves the link formatted but not pressable. problem says which of these happened.
//   game::InlineLink link = game::parseInlineLink(text);  // link.shown, link.begin, link.end
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct InlineLink {
    std::string shown;       // the text shown (valid UTF-8)
    bool linked = false;     // a link of at least one character
    int begin = 0, end = 0;  // its characters in shown, [begin, end), counted in code points
    std::optional<uint32_t> colour;
    bool underline = false;
    std::optional<int> size;             // bounded to the text sizes
    std::optional<std::string> onPress;  // the command list a press of the link runs
    std::string problem;                 // "" when the text was read as meant
};

InlineLink parseInlineLink(std::string_view text);

}  // namespace game
