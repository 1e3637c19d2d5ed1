/*
 * Lets a script steer the HTTP client and send probe requests whose events are written to the
 * trace. A command passes check(), then run() either hands an address part to the runtime's
 * HttpClient or builds a URLRequest and starts a loader for it. The loaders are stored in the
 * runtime's ProbeState, and listen() turns their events into @httpprobe lines.
 */
#include "runtime/net/ScriptCommands.h"

#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/ScriptCommands.h"
#include "runtime/core/Trace.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/URLLoader.h"
#include "runtime/platform/Device.h"

namespace rt {

namespace {

using Words = std::vector<std::string>;

constexpr const char* kUsage =
    "usage: http hold|release|drop URLPART | http get URL | http post URL [BODY] | http picture URL";

// The probes live with the runtime, so their answers are heard however long they take.
struct ProbeState {
    std::vector<Ref<URLLoader>> loaders;
    std::vector<Ref<Loader>> pictures;
};

// Expands a prefix at the very start of the address: "consent:?a=1" becomes the consentUrl setting
// followed by "?a=1". Other addresses come back unchanged. The table holds pointers to members, so
// the setting is read when the command runs.
std::string resolve(const std::string& url) {
    for (const auto& [prefix, base] : {std::pair{std::string("consent:"), &platform::Settings::consentUrl},
                                       std::pair{std::string("publisher:"), &platform::Settings::publisherUrl}})
        if (url.rfind(prefix, 0) == 0) return platform::settings().*base + url.substr(prefix.size());
    return url;
}

void probeTrace(const std::string& event, const std::string& url, const std::string& detail = "") {
    trace("@httpprobe " + event + " " + detail::traceable(detail::maskedUrl(url)) +
          (detail.empty() ? "" : ": " + detail::traceable(detail)));
}

// completeDetail is called when COMPLETE arrives, not at registration, because the size it reports
// is known only then.
void listen(EventDispatcher& d, const std::string& url, std::function<std::string()> completeDetail) {
    d.on(HTTPStatusEvent::HTTP_STATUS, std::string("httpprobe"), [url](Event& e) {
        probeTrace("status", url, std::to_string(static_cast<HTTPStatusEvent&>(e).status));
    });
    d.on(Event::COMPLETE, std::string("httpprobe"),
         [url, completeDetail](Event&) { probeTrace("complete", url, completeDetail()); });
    d.on(IOErrorEvent::IO_ERROR, std::string("httpprobe"),
         [url](Event& e) { probeTrace("ioError", url, static_cast<IOErrorEvent&>(e).text); });
}

// Throws the usage text unless the word count fits the verb: two words, or two or three for
// "post", whose body is optional. The address word must not be empty.
void check(const Words& a) {
    if (a.empty()) throw Error(kUsage);
    const std::string& verb = a[0];
    if (verb == "hold" || verb == "release" || verb == "drop" || verb == "get" || verb == "picture") {
        if (a.size() != 2 || a[1].empty()) throw Error(kUsage);
    } else if (verb == "post") {
        if (a.size() < 2 || a.size() > 3 || a[1].empty()) throw Error(kUsage);
    } else {
        throw Error(kUsage);
    }
}

void run(ScriptContext& ctx, const Words& a) {
    // Everything below indexes a[1] without looking at the size, so this has to come first.
    check(a);
    Runtime& rt = ctx.runtime();
    const std::string& verb = a[0];
    if (verb == "hold" || verb == "release" || verb == "drop") {
        auto& client = rt.state<HttpClient>();
        // The address part is passed on as typed: "consent:" and "publisher:" are not expanded for
        // these verbs.
        if (verb == "hold") client.hold(a[1]);
        else if (verb == "drop") client.drop(a[1]);
        else client.release(a[1]);
        trace("@http " + verb + " " + detail::traceable(a[1]));
        return;
    }
    URLRequest request(resolve(a[1]));
    auto& probes = rt.state<ProbeState>();
    if (verb == "picture") {
        auto loader = make<Loader>();
        // The listener captures a plain pointer, since a Ref would make the info own itself
        // through its own listener. The loader stored in ProbeState keeps the info alive.
        listen(*loader->contentLoaderInfo(), request.url, [info = loader->contentLoaderInfo().get()] {
            return std::to_string(info->width) + "x" + std::to_string(info->height);
        });
        probes.pictures.push_back(loader);
        loader->load(request);
        return;
    }
    if (verb == "post") {
        request.method = URLRequestMethod::POST;
        // Without a third word the data stays unset and the POST goes out with an empty body.
        if (a.size() == 3) request.data = a[2];
    }
    auto loader = make<URLLoader>();
    listen(*loader, request.effectiveUrl(),
           [l = loader.get()] { return std::to_string(l->bytes().size()) + " bytes"; });
    probes.loaders.push_back(loader);
    loader->load(request);
}

}  // namespace

void registerNetScriptCommands() {
    registerScriptCommand(
        "http", [](ScriptContext& ctx, const Words& a, const std::string&) { run(ctx, a); }, check);
}

}  // namespace rt
