/*
 * Checks how a command line becomes an AppOptions and how the default data folder is chosen. One
 * test reads the fields back from well-formed arguments, one looks for part of the message in the
 * OptionsError that bad arguments raise, and one steers the folder through environment variables.
 * The argument lists hold no program name. The last test changes the environment of the whole
 * process, so it puts the old values back for tests that run after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/app/Options.h"

using rt::AppOptions;
using rt::OptionsError;
using rt::parseOptions;

TEST(Options, EveryOptionIsRead) {
    // --library comes twice, once with its value as the next word and once joined by "="; both
    // spellings add to the same list, in command-line order.
    AppOptions o = parseOptions({"--headless", "--data", "/d", "--device", "dev.json", "--settings", "set.json",
                                 "--script", "s.play", "--trace", "t.txt", "--frames", "12", "--seed", "99",
                                 "--root", "Sym", "--library", "a.json", "--library=b.json", "--screenshot",
                                 "shot.png"});
    EXPECT_TRUE(o.headless);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.devicePath, "dev.json");
    EXPECT_EQ(o.settingsPath, "set.json");
    EXPECT_EQ(o.scriptPath, "s.play");
    EXPECT_EQ(o.tracePath, "t.txt");
    ASSERT_TRUE(o.frames.has_value());
    EXPECT_EQ(*o.frames, 12u);
    EXPECT_EQ(o.seed, 99u);
    EXPECT_EQ(o.root, "Sym");
    EXPECT_EQ(o.libraries, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(o.screenshotPath, "shot.png");

    // Without --frames the optional stays empty instead of holding some number, and the seed is 1,
    // not 0.
    AppOptions d = parseOptions(std::vector<std::string>{});
    EXPECT_FALSE(d.headless);
    EXPECT_FALSE(d.frames.has_value());
    EXPECT_EQ(d.seed, 1u);
    EXPECT_TRUE(parseOptions({"--help"}).help);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A value may start with a dash: "--frames -3" is refused for its number, not for a missing
    // value. "--script=" counts as having no value at all.
    const Case cases[] = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"game.swf"}, "unexpected argument \"game.swf\""},
        {{"--data"}, "--data: needs a value"},
        {{"--script="}, "--script: needs a value"},
        {{"--frames", "ten"}, "--frames: expected a whole number, got \"ten\""},
        {{"--frames", "-3"}, "--frames: expected a whole number"},
        {{"--seed", "1.5"}, "--seed: expected a whole number"},
        {{"--seed", "99999999999999999999999"}, "--seed: expected a whole number"},
        {{"--headless=yes"}, "--headless: takes no value"},
    };
    for (const auto& c : cases) {
        try {
            parseOptions(c.args);
            ADD_FAILURE() << "accepted: " << c.args[0];
        } catch (const OptionsError& e) {
            // Only a part of the message has to match, so the table can leave out what follows it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Options, DefaultDataFolderFollowsXdgThenHome) {
    // The values are copied into strings because the setenv calls below may invalidate the
    // pointers getenv returned. An empty string stands for "was not set" when they are restored.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(rt::defaultDataDir(), "/xdg/data/glimmerfoal");
    // The folder also has to reach dataDir when --data is not given.
    EXPECT_EQ(parseOptions(std::vector<std::string>{}).dataDir, "/xdg/data/glimmerfoal");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);  // XDG: relative paths do not count
    EXPECT_EQ(rt::defaultDataDir(), "/home/kid/.local/share/glimmerfoal");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(rt::defaultDataDir(), "/home/kid/.local/share/glimmerfoal");
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    if (oldHome.empty()) unsetenv("HOME");
    else setenv("HOME", oldHome.c_str(), 1);
}
