/*
 * Plays the web services for a test run: it reads a JSON fixture of routes and answers them over
 * HTTP on the loopback address. Parsing is strict and turns each fault into a FixtureError that
 * names the place, so serving can rely on what was parsed, such as a route having at least one
 * answer. start() opens the log, binds the port and runs the listener on its own thread; a request
 * is then matched to a route, given that route's next answer, noted, and answered, delayed,
 * dropped or left hanging. One mutex guards the state the handlers share, and a condition variable
 * wakes waiting handlers so that stop() can join. The port is known only after start(), so
 * baseUrl() and writeSettings() belong after it.
 */
#include "tests/fake_services/FakeServices.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <png.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <httplib.h>

namespace fakes {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// 64 * 2^20 = 67108864 bytes; a file of exactly this size is still accepted.
constexpr size_t kMaxFileBytes = 64u << 20;

// Failures come out as FixtureError with what in front, so the caller passes the name of the field
// or input being read.
std::string readFile(const fs::path& path, const std::string& what) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw FixtureError(what + ": " + (fs::exists(path, ec) ? "not a regular file " : "no such file ") +
                           path.string());
    // With an error code, file_size reports a failure as the largest possible value, so a file
    // whose size cannot be read is refused here as well.
    if (fs::file_size(path, ec) > kMaxFileBytes) throw FixtureError(what + ": " + path.string() + " is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FixtureError(what + ": " + path.string() + " cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string typeByExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be. "A.PNG" is served as image/png.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".json") return "application/json";
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// Bodies of these types may name the server's own address as {{base}}.
bool textual(const std::string& type) {
    // rfind with position 0 looks only at the start, so this is a prefix test. A type such as
    // image/png fails all the tests, which keeps handle() from altering its bytes.
    return type.rfind("text/", 0) == 0 || type.find("json") != std::string::npos ||
           type.find("xml") != std::string::npos || type.find("x-www-form-urlencoded") != std::string::npos;
}

// Reads the fields of one JSON object, refusing those it was not asked for (so that a typo in a
// fixture is an error, not a route that silently never matches).
class Fields {
  public:
    // Only a reference to the object is kept, so the JSON must outlive the reader. where is the
    // path for messages, such as "routes[0].answers[1]", and is empty at the root.
    Fields(const json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j.is_object()) fail("expected an object");
    }
    // The name is recorded even when the field is absent; done() compares against these records,
    // so a field that is read some other way would be refused as unknown.
    const json* get(const std::string& name) {
        known_.insert(name);
        auto it = j_.find(name);
        return it == j_.end() ? nullptr : &*it;
    }
    std::string text(const std::string& name, const std::string& fallback = "") {
        const json* v = get(name);
        if (!v) return fallback;
        if (!v->is_string()) fail(name, "expected a text");
        return v->get<std::string>();
    }
    int whole(const std::string& name, int lo, int hi, int fallback) {
        const json* v = get(name);
        if (!v) return fallback;
        // 3.0 is refused, because the parser stores it as a floating number. The range is checked
        // on 64 bits before the narrowing, so 4294967296 is an error and does not turn into 0.
        if (!v->is_number_integer() || v->get<int64_t>() < lo || v->get<int64_t>() > hi)
            fail(name, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return int(v->get<int64_t>());
    }
    bool flag(const std::string& name) {
        const json* v = get(name);
        if (!v) return false;
        if (!v->is_boolean()) fail(name, "expected true or false");
        return v->get<bool>();
    }
    // Call this last: a field asked for only afterwards would already have been refused.
    void done() {
        for (const auto& [key, value] : j_.items())
            if (!known_.count(key)) fail(key, "unknown field");
    }
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        // At the root there is no path and so no dot: "port: ..." there, "routes[0].path: ..."
        // further in.
        throw FixtureError(where_ + (where_.empty() ? "" : ".") + field + ": " + problem);
    }
    [[noreturn]] void fail(const std::string& problem) const { throw FixtureError(where_ + ": " + problem); }
    const std::string& where() const { return where_; }

  private:
    const json& j_;
    std::string where_;
    std::set<std::string> known_;
};

const std::set<std::string> kMethods = {"GET", "POST", "PUT", "DELETE", "OPTIONS", "PATCH", "HEAD"};
// Keep this in step with the fields parseAnswer reads. A name left out would still be refused
// beside answers[], but only as an unknown field, without the hint where it belongs.
const std::vector<std::string> kAnswerFields = {"status", "type", "body", "file", "picture", "none", "drop", "delayMs"};

// Leaves done() to the caller: for a route with a single answer, f is the route's own reader and
// holds the route's fields too.
Answer parseAnswer(Fields& f, const fs::path& folder) {
    Answer a;
    a.status = f.whole("status", 100, 599, 200);
    a.delayMs = f.whole("delayMs", 0, 60000, 0);
    std::string type = f.text("type");
    // The type goes into a response header, where a line break would start another header.
    if (type.find_first_of("\r\n") != std::string::npos) f.fail("type", "holds a line break");
    // Counts the kinds of answer given, since they exclude each other. None at all is allowed and
    // means an empty text body; "none": false or "drop": false does not count.
    int kinds = 0;
    if (const json* body = f.get("body")) {
        ++kinds;
        // A text is sent as it stands, without quotes; any other value is sent as compact JSON, so
        // { "a": 1 } goes out as {"a":1}.
        a.body = body->is_string() ? body->get<std::string>() : body->dump();
        if (type.empty()) type = body->is_string() ? "text/plain; charset=utf-8" : "application/json";
    }
    if (const json* file = f.get("file")) {
        ++kinds;
        if (!file->is_string() || file->get<std::string>().empty()) f.fail("file", "expected a file name");
        // The name is taken from the fixture's folder; an absolute one replaces the folder, as
        // path's / operator does.
        fs::path p = folder / file->get<std::string>();
        a.body = readFile(p, f.where() + ".file");
        if (type.empty()) type = typeByExtension(p);
    }
    if (const json* pic = f.get("picture")) {
        ++kinds;
        Fields pf(*pic, f.where() + ".picture");
        a.picture = true;
        a.drawn.width = pf.whole("width", 1, 4096, 64);
        a.drawn.height = pf.whole("height", 1, 4096, 64);
        a.drawn.color = pf.text("color");
        const std::string& c = a.drawn.color;
        // An empty colour stays empty and is chosen from the request path later. Otherwise it must
        // be # and six hex digits, which lets handle() convert it without checking again.
        if (!c.empty() && (c.size() != 7 || c[0] != '#' ||
                           c.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos))
            pf.fail("color", "expected #rrggbb");
        pf.done();
        if (type.empty()) type = "image/png";
    }
    if (f.flag("none")) {
        ++kinds;
        a.kind = Answer::Kind::None;
    }
    if (f.flag("drop")) {
        ++kinds;
        a.kind = Answer::Kind::Drop;
    }
    if (kinds > 1) f.fail("give one of body, file, picture, none and drop");
    a.type = type.empty() ? "text/plain; charset=utf-8" : type;
    return a;
}

Route parseRoute(const json& j, const std::string& where, const fs::path& folder) {
    Fields f(j, where);
    Route r;
    r.method = f.text("method");
    if (!r.method.empty() && !kMethods.count(r.method)) f.fail("method", "unknown method \"" + r.method + "\"");
    r.path = f.text("path");
    r.prefix = f.text("prefix");
    // The two are equal when both are missing and when both are given, so one test refuses both
    // cases.
    if (r.path.empty() == r.prefix.empty()) f.fail("give one of path and prefix");
    // Exactly one of the two is filled by now, so the joined text is that one and has a first
    // character.
    if ((r.path + r.prefix)[0] != '/') f.fail(r.path.empty() ? "prefix" : "path", "expected a path from \"/\"");
    if (const json* params = f.get("params")) {
        if (!params->is_object()) f.fail("params", "expected an object");
        for (const auto& [name, rule] : params->items()) {
            ParamRule p;
            if (rule.is_string()) {
                p.value = rule.get<std::string>();
            } else if (rule.is_boolean()) {
                // Thus "id": "5" asks for that value, "id": true for the parameter with whatever
                // value, and "id": false for its absence.
                p.need = rule.get<bool>() ? ParamRule::Need::Present : ParamRule::Need::Absent;
            } else {
                f.fail("params." + name, "expected a text, or true (present) or false (absent)");
            }
            r.params.emplace_back(name, p);
        }
    }
    if (const json* answers = f.get("answers")) {
        for (const auto& name : kAnswerFields)
            if (j.contains(name)) f.fail(name, "stands in answers[] when the route has a list of answers");
        // An empty list must not get through: handle() takes answers.size() - 1 as the last index,
        // which would wrap round for an empty one.
        if (!answers->is_array() || answers->empty()) f.fail("answers", "expected a list of answers");
        for (size_t i = 0; i < answers->size(); ++i) {
            Fields af((*answers)[i], where + ".answers[" + std::to_string(i) + "]");
            r.answers.push_back(parseAnswer(af, folder));
            af.done();
        }
    } else {
        // Without a list the route's own fields describe its one answer, which handle() then
        // repeats for each request.
        r.answers.push_back(parseAnswer(f, folder));
    }
    f.done();
    return r;
}

uint32_t colourOf(const std::string& text) {
    // A few clear colours, picked by the path, so each picture of a fixture looks its own.
    static const uint32_t palette[] = {0x3A7BD5, 0xE4572E, 0x29A36A, 0xF2A541,
                                       0x8E5BD0, 0x17BEBB, 0xD1495B, 0x6C8EAD};
    // This is 32-bit FNV-1a, whose unsigned overflow is intended. It depends on the bytes alone,
    // so a path keeps its colour from run to run.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return palette[h % (sizeof palette / sizeof palette[0])];
}

// The server side of a connection, found by its two ports (cpp-httplib does not hand it out).
int socketOf(int localPort, int remotePort) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            // Each entry is named by its descriptor number.
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_in local{}, peer{};
        socklen_t len = sizeof local;
        // Files and pipes fail getsockname and are passed over here; a listening socket has no
        // peer and fails getpeername below.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET)
            continue;
        len = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
        // The local port alone is shared by the server's connections, so the remote one must match
        // too. If the client runs in this process, its end has the two ports the other way round
        // and is not taken.
        if (ntohs(local.sin_port) == localPort && ntohs(peer.sin_port) == remotePort) return fd;
    }
    return -1;
}

std::string loggable(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        // Control characters would break the rule of one line for each request: a line feed (10)
        // becomes %0A, from 10 >> 4 = 0 and 10 & 15 = 10. Other bytes, a % among them, stay as
        // they are.
        if (c < 0x20 || c == 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

Fixture Fixture::parse(const std::string& text, const std::string& file, const std::string& folder) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        throw FixtureError(file + ": not valid JSON: " + e.what());
    }
    try {
        Fixture fx;
        fx.file = file;
        Fields f(j, "");
        fx.about = f.text("about");
        fx.port = f.whole("port", 0, 65535, 0);
        if (const json* s = f.get("settings")) {
            if (!s->is_object()) f.fail("settings", "expected an object");
            fx.settings = *s;
        }
        const json* routes = f.get("routes");
        if (!routes || !routes->is_array()) f.fail("routes", "expected a list of routes");
        for (size_t i = 0; i < routes->size(); ++i)
            fx.routes.push_back(parseRoute((*routes)[i], "routes[" + std::to_string(i) + "]", folder));
        f.done();
        return fx;
    } catch (const FixtureError& e) {
        std::string m = e.what();
        // A fault of the root object has no path, so its message begins with ": "; that is cut off
        // to give "file: expected an object" with a single colon.
        throw FixtureError(file + ": " + (m.rfind(": ", 0) == 0 ? m.substr(2) : m));
    }
}

Fixture Fixture::load(const std::string& path) {
    std::string text;
    try {
        text = readFile(path, "fixture");
    } catch (const FixtureError&) {
        throw FixtureError(std::string("fixture ") + path + ": " + (fs::exists(path) ? "cannot be read" : "no such file"));
    }
    // Names of body files are looked up beside the fixture, not in the working directory.
    return parse(text, path, fs::path(path).parent_path().string());
}

std::string drawPicture(int width, int height, uint32_t rgb) {
    // Takes one 8-bit channel and moves it part of the way toward a value; the 0.5 rounds. For
    // 0x3A = 58, dark is 58 - 26.1 = 31.9, so 32, and light is 58 + 108.35 = 166.35, so 166.
    auto channel = [&](int shift, double toward, double amount) {
        double c = (rgb >> shift) & 0xFF;
        return uint8_t(c + (toward - c) * amount + 0.5);
    };
    const uint8_t base[3] = {channel(16, 0, 0), channel(8, 0, 0), channel(0, 0, 0)};
    const uint8_t dark[3] = {channel(16, 0, 0.45), channel(8, 0, 0.45), channel(0, 0, 0.45)};
    const uint8_t light[3] = {channel(16, 255, 0.55), channel(8, 255, 0.55), channel(0, 255, 0.55)};
    int side = std::min(width, height);
    // A 64 px side gets a border of 4 px; below 48 px the minimum of 2 holds.
    int border = std::max(2, side / 16);
    double r = side * 0.3, cx = width / 2.0, cy = height / 2.0;
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* c = base;
            // Measured from the pixel's centre, hence the 0.5, so the disc is symmetric for odd
            // and even sizes alike.
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // The border wins over the disc. Dividing the squared radius by 9 gives an inner disc
            // of a third of the radius: for a 64 px side, 19.2 outside and 6.4 inside.
            if (x < border || y < border || x >= width - border || y >= height - border) c = dark;
            else if (dx * dx + dy * dy <= r * r) c = dx * dx + dy * dy <= r * r / 9 ? dark : light;
            uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    // Encoded once, into room for the largest PNG of that size (asking for the size first
    // would encode it twice).
    std::string out(PNG_IMAGE_PNG_SIZE_MAX(img), '\0');
    png_alloc_size_t size = out.size();
    // size goes in as the room available and comes back as the bytes written, which the resize
    // below relies on. The 0 after the pixels lets libpng work out the row length, as the rows
    // have no padding.
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot encode a picture");
    out.resize(size);
    return out;
}

// A picture of a size and colour is drawn once in the process, whatever services ask for it:
// the game waits for every answer in a headless run, and a later visit's services (or the next
// run of a benchmark) serve the same bytes again.
std::shared_ptr<const std::string> pictureOf(int width, int height, uint32_t rgb) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const std::string>> drawn;
    // The separators keep 1 by 12 and 11 by 2 apart, which bare digits would not.
    std::string key = std::to_string(width) + "x" + std::to_string(height) + "#" + std::to_string(rgb);
    // Held while drawing too, so two requests for a new picture cannot both draw it; the second
    // waits and gets the first one's bytes.
    std::lock_guard lock(mutex);
    auto& png = drawn[key];
    if (!png) png = std::make_shared<const std::string>(drawPicture(width, height, rgb));
    return png;
}

// ---------------------------------------------------------------- the server

struct Services::Impl {
    Fixture fixture;
    std::string logPath;
    httplib::Server http;
    std::thread thread;
    int port = 0;

    // Guards stopped, log, served and asked. The fixture and the port are set before the listener
    // thread starts and are only read from then on.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::FILE* log = nullptr;
    std::vector<std::string> served;
    // Keyed by the address of the route in fixture.routes, so that vector must not change once
    // requests come in.
    std::map<const Route*, size_t> asked;          // requests per route so far

    // The first route that fits wins, so a narrow route has to stand before a wider prefix that
    // covers it.
    const Route* match(const httplib::Request& req) const {
        for (const auto& r : fixture.routes) {
            // A route without a method takes any, and a GET route also answers HEAD.
            if (!r.method.empty() && r.method != req.method && !(r.method == "GET" && req.method == "HEAD")) continue;
            if (!r.path.empty() ? req.path != r.path : req.path.rfind(r.prefix, 0) != 0) continue;
            bool ok = std::all_of(r.params.begin(), r.params.end(), [&](const auto& p) {
                const auto& [name, rule] = p;
                switch (rule.need) {
                    case ParamRule::Need::Present: return req.has_param(name);
                    case ParamRule::Need::Absent: return !req.has_param(name);
                    default: return req.has_param(name) && req.get_param_value(name) == rule.value;
                }
            });
            if (ok) return &r;
        }
        return nullptr;
    }

    // Takes the mutex itself, so it must not be called with the lock held. The flush puts the line
    // in the file at once, where it can be read while the server still runs.
    void note(const std::string& line) {
        std::lock_guard lock(mutex);
        served.push_back(line);
        if (log) {
            std::fwrite(line.data(), 1, line.size(), log);
            std::fputc('\n', log);
            std::fflush(log);
        }
    }

    // Ends in a slash, so a fixture writes {{base}}a.png without one of its own.
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    void handle(const httplib::Request& req, httplib::Response& res) {
        const Route* route = match(req);
        Answer answer;
        if (route) {
            std::lock_guard lock(mutex);
            // The count before this request picks the answer, and the last one repeats: with two
            // answers the requests get 0, 1, 1 and so on. The lock ends with this block, before
            // note() takes it again.
            size_t n = asked[route]++;
            answer = route->answers[std::min(n, route->answers.size() - 1)];
        } else {
            answer.status = 404;
            answer.type = "text/plain; charset=utf-8";
            answer.body = "not in the fixture\n";
        }
        std::string status = answer.kind == Answer::Kind::None   ? "none"
                             : answer.kind == Answer::Kind::Drop ? "drop"
                                                                 : std::to_string(answer.status);
        // Noted before the delay and before a byte is sent, so a client that has its answer finds
        // the request in served() already.
        note(status + " " + req.method + " " + loggable(req.target) + (req.body.empty() ? "" : " " + loggable(req.body)));
        if (answer.delayMs > 0) {
            // A slow service: the answer (or the drop) comes late, sooner when the services end.
            std::unique_lock lock(mutex);
            // The wait gives up the mutex, so other requests go on meanwhile. The condition keeps
            // a chance wake-up from cutting the delay short.
            stopping.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [&] { return stopped; });
        }
        if (answer.kind == Answer::Kind::Drop) {
            // Closed before a byte of the answer: the client gets nothing at all.
            int fd = socketOf(req.local_port, req.remote_port);
            // Shut down but not closed: the descriptor belongs to cpp-httplib, which closes it
            // later, and closing it here could hit a new connection that was given the same
            // number.
            if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
            return;
        }
        if (answer.kind == Answer::Kind::None) {
            // Open and silent until the client hangs up or the server ends.
            int fd = socketOf(req.local_port, req.remote_port);
            std::unique_lock lock(mutex);
            // Looks at the connection about every 20 ms. The poll has a timeout of 0 because the
            // mutex is held during it. With no descriptor found, only the end of the services
            // leads out.
            while (!stopped) {
                if (fd >= 0) {
                    pollfd p{fd, POLLRDHUP, 0};
                    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return;
                }
                stopping.wait_for(lock, std::chrono::milliseconds(20));
            }
            if (fd >= 0) ::shutdown(fd, SHUT_RDWR);  // still unanswered when the services end
            return;
        }
        res.status = answer.status;
        std::shared_ptr<const std::string> shared;
        if (answer.picture) {
            // substr drops the #, so "#3A7BD5" becomes 0x3A7BD5.
            uint32_t rgb = answer.drawn.color.empty() ? colourOf(req.path)
                                                      : uint32_t(std::stoul(answer.drawn.color.substr(1), nullptr, 16));
            shared = pictureOf(answer.drawn.width, answer.drawn.height, rgb);
        } else {
            std::string body = answer.body;
            // Each pass replaces the eight characters of one marker and searches from the start
            // again; this ends because the address itself holds no marker.
            if (textual(answer.type))
                for (size_t at; (at = body.find("{{base}}")) != std::string::npos;) body.replace(at, 8, base());
            shared = std::make_shared<const std::string>(std::move(body));
        }
        // Sent as it is, whatever encodings the client accepts: cpp-httplib would compress a body
        // of a text type (brotli at its slowest) on every answer, costing the loopback run more
        // than it gains; an answer of a known length through a provider goes out uncompressed.
        res.set_content_provider(shared->size(), answer.type.c_str(),
                                 [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // The provider runs after handle() has returned, so it holds
                                     // its own share of the bytes. It may be asked for them in
                                     // pieces.
                                     return sink.write(shared->data() + offset, length);
                                 });
    }
};

// Only stores its arguments; a port in use or a log that cannot be written shows up in start().
Services::Services(Fixture fixture, std::string logPath) : impl_(std::make_unique<Impl>()) {
    impl_->fixture = std::move(fixture);
    impl_->logPath = std::move(logPath);
}

// Fine after an explicit stop(): the thread is no longer joinable then and the log pointer is
// null.
Services::~Services() { stop(); }

void Services::start() {
    Impl& s = *impl_;
    // A dropped connection's answer is written into a closed socket: that must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (!s.logPath.empty()) {
        // The mode empties the file, so a log holds the requests of one start only.
        s.log = std::fopen(s.logPath.c_str(), "wb");
        if (!s.log) throw FixtureError("the request log " + s.logPath + " cannot be written");
    }
    int want = s.fixture.port;
    if (want != 0) {
        // Tells a port in use apart from other failures, which cpp-httplib does not.
        int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        // Connections of an earlier run that linger in TIME_WAIT would otherwise make the port
        // look taken; one that is being listened on still fails the bind.
        int one = 1;
        ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(want));
        // errno is read in the same expression, before close can change it.
        bool inUse = ::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno == EADDRINUSE;
        ::close(probe);
        if (inUse) throw FixtureError(s.fixture.file + ": port " + std::to_string(want) + " on 127.0.0.1 is in use");
    }
    s.http.set_keep_alive_timeout(1);
    // One request per connection: a client retries a request whose kept-alive connection closed
    // unanswered, which would hide a dropped connection and skip an answer of a sequence.
    s.http.set_keep_alive_max_count(1);
    s.http.set_tcp_nodelay(true);  // else a kept-alive connection waits 40 ms on each answer
    auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); };
    // The pattern takes every path, so requests without a route reach handle() too and are noted
    // with their 404. cpp-httplib passes HEAD requests to the Get handlers.
    s.http.Get(".*", handler);
    s.http.Post(".*", handler);
    s.http.Put(".*", handler);
    s.http.Delete(".*", handler);
    s.http.Options(".*", handler);
    s.http.Patch(".*", handler);
    if (want == 0) {
        // Port 0 in the fixture lets the system choose a free one, so several services can run
        // side by side.
        s.port = s.http.bind_to_any_port("127.0.0.1");
        if (s.port <= 0) throw FixtureError("cannot listen on 127.0.0.1");
    } else {
        if (!s.http.bind_to_port("127.0.0.1", want))
            throw FixtureError(s.fixture.file + ": cannot listen on 127.0.0.1:" + std::to_string(want));
        s.port = want;
    }
    port_ = s.port;
    // The port is bound and stored before the thread starts, since handlers read it for {{base}}.
    // The wait below makes sure that a stop() right after start() meets a running server.
    s.thread = std::thread([&s] { s.http.listen_after_bind(); });
    while (!s.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Services::stop() {
    Impl& s = *impl_;
    {
        // Must come before the join: a handler in a long delay, or one holding a silent
        // connection, leaves only when it sees stopped. Setting it under the mutex keeps a handler
        // from missing the wake-up between its check and its wait.
        std::lock_guard lock(s.mutex);
        s.stopped = true;
        s.stopping.notify_all();
    }
    if (s.thread.joinable()) {
        s.http.stop();
        s.thread.join();
    }
    // After the join no handler is left to write, so the log can be closed.
    std::lock_guard lock(s.mutex);
    if (s.log) {
        std::fclose(s.log);
        s.log = nullptr;
    }
}

std::string Services::baseUrl() const { return impl_->base(); }

std::vector<std::string> Services::served() const {
    // Returns a copy made under the lock, as handlers may append to the list while the caller
    // reads it.
    std::lock_guard lock(impl_->mutex);
    return impl_->served;
}

void Services::writeSettings(const std::string& from, const std::string& to) const {
    json settings;
    try {
        // A missing or oversized file already comes as a FixtureError and passes the catch below,
        // which rewords JSON errors only.
        settings = json::parse(readFile(from, "settings"));
    } catch (const json::exception& e) {
        throw FixtureError("settings " + from + ": not valid JSON: " + e.what());
    }
    if (!settings.is_object()) throw FixtureError("settings " + from + ": expected an object");
    settings["consentUrl"] = baseUrl();
    settings["publisherUrl"] = baseUrl();
    // Comes after the two addresses, so a fixture can override them. Top-level keys are replaced
    // whole; nested objects are not merged.
    settings.update(impl_->fixture.settings);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << settings.dump(2) << "\n";
    if (!out) throw FixtureError("settings " + to + ": cannot be written");
}

}  // namespace fakes
