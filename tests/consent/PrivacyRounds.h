#pragma once
// The privacy page's cleaning as it reads, for the tests and the fuzz target to hold the linear
// one to: 500 rounds, each replacing the first occurrence of each pattern, then the body.
#include <string>

namespace privacytest {

inline std::string cleanByTheRounds(std::string s) {
    auto once = [&](const std::string& from, const std::string& to) {
        size_t at = s.find(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
    };
    for (int i = 0; i < 500; ++i) {
        once("  ", "");
        once("\t", "");
        once("<br /><br />", "<br />");
        once("<br />", "");
    }
    size_t begin = s.find("<body>");
    if (begin == std::string::npos) begin = 0;
    size_t end = s.find("</body>", begin);
    end = end == std::string::npos ? s.size() : end + 7;
    return s.substr(begin, end - begin);
}

}  // namespace privacytest
