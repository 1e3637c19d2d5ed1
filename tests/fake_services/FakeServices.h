#pragma once
// The consent and publisher services played from a fixture file, on a free loopback port, for
// end-to-end runs, the soak and a tester's window session. Every request is answered from the
// fixture's routes (404 when none matches) and logged as one line "STATUS METHOD TARGET[ BODY]"
// before its answer goes out, so a client holding the answer finds its line in the log. The
// fixture format is in README.md beside this file.
//
//   fakes::Services services(fakes::Fixture::load("tests/services/publisher.json"), "served.log");
//   services.start();  // services.baseUrl(): "http://127.0.0.1:PORT/"
//   services.writeSettings("config/settings.json", "settings.json");
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fakes {

// A fixture, a settings file or a port that cannot be used; what() names the file and the field.
struct FixtureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Picture {
    int width = 64, height = 64;
    std::string color;  // "#rrggbb"; empty: a colour made from the request's path
};

struct Answer {
    enum class Kind { Reply, None, Drop };
    Kind kind = Kind::Reply;  // None: the connection stays open, unanswered; Drop: closed unanswered
    int status = 200;
    int delayMs = 0;   // how long the answer waits before it goes out
    std::string type;  // content type
    std::string body;  // the bytes, from an inline text or JSON value or a file
    bool picture = false;
    Picture drawn;  // when picture: a PNG drawn for each path
};

// A request parameter the route asks for: an exact value, or only present or absent.
struct ParamRule {
    enum class Need { Value, Present, Absent };
    Need need = Need::Value;
    std::string value;
};

struct Route {
    std::string method;  // "" for any
    std::string path;    // the exact path, or
    std::string prefix;  // every path that starts so
    std::vector<std::pair<std::string, ParamRule>> params;
    std::vector<Answer> answers;  // the n-th request gets the n-th answer; the last repeats
};

struct Fixture {
    std::string file;
    std::string about;
    int port = 0;  // 0: a free one
    nlohmann::json settings = nlohmann::json::object();  // merged into the settings written
    std::vector<Route> routes;

    // Reads and checks the whole fixture, body files included; FixtureError when anything is wrong.
    static Fixture load(const std::string& path);
    static Fixture parse(const std::string& text, const std::string& file, const std::string& folder);
};

// A PNG of simple shapes (a frame, a disc) in the given colour, the same bytes every time.
std::string drawPicture(int width, int height, uint32_t rgb);

class Services {
  public:
    // logPath: where the request lines go as well (truncated at start); "" for memory only.
    explicit Services(Fixture fixture, std::string logPath = "");
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Listens on 127.0.0.1; FixtureError when the port is in use or the log cannot be written.
    void start();
    void stop();
    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT/"
    std::vector<std::string> served() const;

    // Writes `to`: the settings of `from` with consentUrl and publisherUrl pointing here and the
    // fixture's own settings merged in. FixtureError when `from` is no JSON object.
    void writeSettings(const std::string& from, const std::string& to) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace fakes
