// Opening an address: the trace line, the schemes refused, and in the window host the
// desktop's opener started with the address as its only argument.
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "runtime/net/Navigate.h"
#include "tests/runtime/net/NetSupport.h"

namespace {

struct NavigateTest : ::testing::Test {
    std::filesystem::path data = nettest::freshDir("navigate");
    std::unique_ptr<rt::Runtime> rt;

    void start(bool headless) {
        // The old runtime is gone before the next is built, so two never share the data folder. On
        // a first call there is nothing to drop.
        rt.reset();
        rt::RuntimeOptions o;
        o.dataDir = (data / "data").string();
        o.headless = headless;
        o.traceSink = [](std::string_view) {};
        rt = std::make_unique<rt::Runtime>(o);
    }
    std::vector<std::string> lines() const { return rt->traceLines(); }
};

TEST_F(NavigateTest, TracesAndRefusesAsTheSchemeSays) {
    start(true);
    rt::URLRequest withVariables("https://example.invalid/store");
    rt::URLVariables vars;
    // The space must come out as %20 when the variables join the address: ?id=glimmer%20foal.
    vars.set("id", "glimmer foal");
    withVariables.data = vars;
    struct Case {
        rt::URLRequest request;
        std::vector<std::string> trace;
    } cases[] = {
        {rt::URLRequest("http://example.invalid/page"), {"@open http://example.invalid/page"}},
        {withVariables, {"@open https://example.invalid/store?id=glimmer%20foal"}},
        {rt::URLRequest("HTTPS://example.invalid/"), {"@open HTTPS://example.invalid/"}},
        {rt::URLRequest("file:///etc/passwd"),
         {"@open file:///etc/passwd",
          "@error navigateToURL: refused \"file:///etc/passwd\": only http and https addresses are opened"}},
        {rt::URLRequest("javascript:alert(1)"),
         {"@open javascript:alert(1)",
          "@error navigateToURL: refused \"javascript:alert(1)\": only http and https addresses are opened"}},
        {rt::URLRequest("market://details?id=x"),
         {"@open market://details?id=x",
          "@error navigateToURL: refused \"market://details?id=x\": only http and https addresses are "
          "opened"}},
        {rt::URLRequest("page.html"),
         {"@open page.html",
          "@error navigateToURL: refused \"page.html\": only http and https addresses are opened"}},
        {rt::URLRequest(""),
         {"@open ", "@error navigateToURL: refused \"\": only http and https addresses are opened"}},
        // A line break cannot start a trace line of its own.
        {rt::URLRequest("http://example.invalid/\n@store flush x"),
         {"@open http://example.invalid/%0A@store flush x",
          "@error navigateToURL: refused an address with control characters"}},
        {rt::URLRequest("javascript:x\r\n@store flush x"),
         {"@open javascript:x%0D%0A@store flush x",
          "@error navigateToURL: refused \"javascript:x%0D%0A@store flush x\": only http and https addresses "
          "are "
          "opened"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.url);
        // The trace grows over the whole loop, so each case looks only at the lines past this
        // count. A refused address adds two, the @open line and then the @error line.
        size_t before = rt->traceLines().size();
        rt::navigateToURL(c.request);
        std::vector<std::string> added(rt->traceLines().begin() + long(before), rt->traceLines().end());
        EXPECT_EQ(added, c.trace);
    }
}

// The window host hands the address to the opener as one argument, never to a shell.
TEST_F(NavigateTest, TheOpenerGetsTheAddressAsItIs) {
    auto bin = data / "bin";
    auto record = data / "opened";
    auto marker = data / "shell-ran";
    std::filesystem::create_directories(bin);
    {
        // The script writes the argument count and the first argument to a .part file and renames
        // it, so the record appears under its final name already complete. The inner block closes
        // the script before it is made executable and run.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    // Copied into a string, since setenv may invalidate the pointer that getenv returned.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    start(false);
    // The space would split the address into two arguments, and the semicolon, $( ) and backticks
    // would each run touch if a shell read it.
    std::string url = "http://example.invalid/a?q=x y;touch " + marker.string() + "&r=$(touch " +
                      marker.string() + ")`touch " + marker.string() + "`";
    rt::navigateToURL(rt::URLRequest("javascript:alert(1)"));
    rt::navigateToURL(rt::URLRequest("file:///etc/passwd"));
    rt::navigateToURL(rt::URLRequest(url));
    bool opened = nettest::waitFor([&] { return std::filesystem::exists(record); });
    ::setenv("PATH", oldPath.c_str(), 1);
    // Checked after PATH is restored, because a failed ASSERT leaves the test at once.
    ASSERT_TRUE(opened);
    std::ifstream in(record);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "1|" + url + "\n");  // one argument, unchanged; the refused ones never ran
    EXPECT_FALSE(std::filesystem::exists(marker));
    // The trace keeps the space and shell characters as they are, and no @error line follows.
    EXPECT_EQ(rt->traceLines().back(), "@open " + url);
}

}  // namespace
