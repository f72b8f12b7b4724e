/*
 * Runs the program as a child process and checks what `save show` and `save reset` print, return
 * and leave on disk. Saves come either from a short headless run, which must finish before the
 * command reads its file, or from SavedGame() text passed through Encoded(), which lets a test
 * choose the stored values. The tests share one data directory path through SavePath(). Failing
 * cases check the exit status, stdout and stderr separately, since a save that decodes but cannot
 * be loaded is still printed.
 */
#include "AppTestSupport.h"

namespace {

using app_test::AppTest;

class SaveShow : public AppTest {
protected:
    std::string SavePath() const { return (std::filesystem::path(DataDir()) / "vemraconfig.slsy").string(); }
};

TEST_F(SaveShow, PrintsTheSavedGameOfADataDirectoryIndented) {
    std::string script =
        WriteText("up.json", R"({"steps": [{"duration": 0.5, "direction": {"x": 0, "y": 1}}]})");
    // This run creates the save that the next command reads, so it has to come first.
    RunHeadless({"--seconds", "1", "--joystick-script", script});
    app_test::ProcessResult r = Run({"save", "show", "--data-dir", DataDir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // With exceptions off, bad output gives a discarded value, so the assertion below can print
    // the text instead of the test ending in a throw.
    nlohmann::json saved = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(saved.is_discarded()) << r.out;
    for (const char* record : {"levelDb", "playerDb", "tutorialDb", "upgradeDb"})
        EXPECT_TRUE(saved.contains(record)) << record;
    // The player's movement values of the run are in the record.
    EXPECT_EQ(saved["playerDb"]["speed"], PlayerSetting("speed"));
    // Parsing accepts any layout, so the indentation needs its own check: a line break and exactly
    // four spaces before a top-level key.
    EXPECT_NE(r.out.find("\n    \"playerDb\""), std::string::npos) << "indented: " << r.out;
}

TEST_F(SaveShow, ReadsAnExplicitFile) {
    RunHeadless({"--frames", "2"});
    // The copy has another name and no --data-dir is passed, so the command must use the path it
    // is given.
    std::filesystem::copy_file(SavePath(), dir / "copy.slsy");
    app_test::ProcessResult r = Run({"save", "show", (dir / "copy.slsy").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"tutorialIndex\""), std::string::npos);
}

struct BadSave {
    std::string content;  // empty: no file at all
    std::string fragment;
};

// SaveShow already brings in the gtest Test base, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class SaveShowFailures : public SaveShow, public ::testing::WithParamInterface<BadSave> {};

TEST_P(SaveShowFailures, AreOneLineAndStatusOne) {
    std::string path = (dir / "game.slsy").string();
    if (!GetParam().content.empty()) WriteText("game.slsy", GetParam().content);
    app_test::ProcessResult r = Run({"save", "show", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.rfind("magicshop: ", 0), 0u) << r.err;
    // The first line break must be the last character. An empty err would also pass, as both sides
    // become npos, so the prefix check above is needed too.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
}

// The hex rows break one rule each: "ABC" has valid digits but an odd length of 3, while "ZZ00"
// has an even length but a bad digit.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveShowFailures,
    ::testing::Values(
        BadSave{"", "no saved game at"},
        BadSave{"ABC", "The input is not a valid hex string as its length is not a multiple of 2."},
        BadSave{"ZZ00", "The input is not a valid hex string as it contains a non-hex character."},
        // "{x" in UTF-16 little-endian hex: decodes, but is not JSON.
        BadSave{"7B007800", "its decoded text is not a JSON object"},
        // "12": valid JSON, but not a saved game.
        BadSave{"31003200", "its decoded text is not a JSON object"}));

// The saved form of a JSON text: its UTF-16 little-endian bytes as upper-case hex digits.
std::string Encoded(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    // Unsigned, so a byte above 127 cannot become a negative index into digits.
    for (unsigned char c : text) {
        // For example '{' is 0x7B: the high half 7 gives '7', the low half 11 gives 'B', and the
        // zero high byte makes it "7B00".
        hex += digits[c >> 4];
        hex += digits[c & 15];
        // A fixed zero high byte is right only for ASCII text; a multi-byte UTF-8 character would
        // turn into several wrong ones.
        hex += "00";
    }
    return hex;
}

// Both arguments are pasted in as raw JSON, so a caller can store a number or, with its own
// quotes, a string.
std::string SavedGame(const std::string& coins, const std::string& cashbox) {
    return R"({"levelDb":{"currentIndex":0,"buildingsDataDictionary":{"values":[]},"deliveryZonesData":)"
           R"({"values":[]},"storageZonesData":{"values":[]},"cashboxCoins":)" +
           cashbox + R"(},"playerDb":{"speed":0,"rotateSpeed":0,"speedMultiplier":0,"capacity":0,"coins":)"
                     R"({"value":)" +
           coins + R"(},"storedResourceAmounts":{"values":[]}},"tutorialDb":{"tutorialIndex":2},)"
                   R"("upgradeDb":{"upgradeLvls":{"values":[]}}})";
}

TEST_F(SaveShow, SaysWhenTheGameWouldNotLoadTheSaveAndWhy) {
    // The quoted value keeps the JSON valid, so decoding succeeds and only the loading check can
    // object.
    std::string path = WriteText("game.slsy", Encoded(SavedGame("\"abc\"", "33")));
    app_test::ProcessResult r = Run({"save", "show", path});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find("\"abc\""), std::string::npos) << "the content is still shown: " << r.out;
    EXPECT_EQ(r.err.rfind("magicshop: the game would not load " + path + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("value"), std::string::npos) << "names what is wrong: " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

TEST_F(SaveShow, NamesTheNegativeCountsTheGameLoadsAsZero) {
    std::string path = WriteText("game.slsy", Encoded(SavedGame("-5", "-3")));
    app_test::ProcessResult r = Run({"save", "show", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"cashboxCoins\": -3"), std::string::npos) << "shown as saved: " << r.out;
    // Comparing the whole of stderr also fixes the order, wallet before cashbox, and rules out
    // further lines.
    EXPECT_EQ(r.err, "magicshop: " + path + ": The saved wallet holds -5 coins: it is loaded as 0\n" +
                         "magicshop: " + path + ": The saved cashbox holds -3 coins: it is loaded as 0\n");
}

TEST_F(SaveShow, ADataDirectoryWithoutASaveIsAFailure) {
    // The directory exists, so the missing save is the only cause of failure.
    std::filesystem::create_directories(DataDir());
    app_test::ProcessResult r = Run({"save", "show", "--data-dir", DataDir()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no saved game at " + SavePath()), std::string::npos) << r.err;
}

// `save reset`: the saved game and its backup are set aside, never deleted, and the next start is
// a new game.
TEST_F(SaveShow, ResetSetsTheSaveAndItsBackupAsideSoTheNextStartIsANewGame) {
    std::filesystem::create_directories(DataDir());
    const std::string saved = Encoded(SavedGame("500", "33"));
    const std::string backup = Encoded(SavedGame("400", "0"));
    // This path is relative to the test's directory and must name the same file as SavePath().
    WriteText("data/vemraconfig.slsy", saved);
    WriteText("data/vemraconfig.slsy.bak", backup);

    app_test::ProcessResult r = Run({"save", "reset", "--data-dir", DataDir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_NE(r.out.find(SavePath() + ".reset-1"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".bak")) << "else the next start loads the backup";
    EXPECT_EQ(app_test::ReadFile(SavePath() + ".reset-1"), saved);
    EXPECT_EQ(app_test::ReadFile(SavePath() + ".bak.reset-1"), backup);

    RunHeadless({"--frames", "2"});
    app_test::ProcessResult shown = Run({"save", "show", "--data-dir", DataDir()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    nlohmann::json game = nlohmann::json::parse(shown.out, nullptr, false);
    // Both old files hold tutorial index 2, so 0 rules out the backup as well, whose 400 coins and
    // empty cashbox would pass the two checks below.
    EXPECT_EQ(game["tutorialDb"]["tutorialIndex"], 0) << "a new game";
    EXPECT_NE(game["playerDb"]["coins"]["value"], 500);
    EXPECT_EQ(game["levelDb"]["cashboxCoins"], 0);

    // A second reset keeps the first one's files.
    r = Run({"save", "reset", "--data-dir", DataDir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(app_test::ReadFile(SavePath() + ".reset-1"), saved);
    // The headless run saved a new game, and with suffix 1 taken this reset moves it to 2.
    EXPECT_TRUE(std::filesystem::exists(SavePath() + ".reset-2"));
    // Nothing is left to set aside now, which reset reports with status 0, whereas show fails
    // without a save.
    r = Run({"save", "reset", "--data-dir", DataDir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("no saved game"), std::string::npos) << r.out;
}

}  // namespace
