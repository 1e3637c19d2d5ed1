// Language files: decoding, parsing, look-up with the reserve, case modes, and the packaged
// files themselves.
#include <fstream>

#include "LocTestSupport.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/TextUtil.h"
#include "services/localization/orbtally/LocORBTALLY.h"

using namespace loctest;
using game::LocalizationDictionary;

namespace {

// Each test gets a new fixture object, and with it an empty `dic` and a fresh runtime. Most tests
// feed `dic` directly with file text; those about language changes or packaged files go through an
// engine or the file reader instead.
class LocalizationDictionaryTest : public LocTest {
  protected:
    LocalizationDictionary dic;
    // Looks into the parsed map itself, so neither the reserve nor the absence trace of getTxt()
    // takes part. "<absent>" tells a key that was not stored from one stored with an empty text.
    std::string text(const std::string& key) {
        auto it = dic.dictionary().find(key);
        return it == dic.dictionary().end() ? "<absent>" : it->second;
    }
    // A new run on the test's data folder, with the packaged files from `assets`.
    void restartWith(const std::filesystem::path& assets) {
        // Unlike start(), this sets no device language, loads no services library and leaves the
        // trace mark where it was. A test that has already called markTrace() must call it again
        // before counting lines of the new run.
        runtime.reset();
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.assetsDir = assets.string();
        o.traceSink = [](std::string_view) {};
        runtime = std::make_unique<rt::Runtime>(o);
    }
};

TEST_F(LocalizationDictionaryTest, ParsesLinesAsThePackagedFormatHasThem) {
    struct Case {
        const char* what;
        std::string file;
        std::string key, expected;
    };
    // Lines are cut at LF and the last character of each is dropped as its CR. "AB=c\r" has 5
    // characters and gives "c"; "A=bc" has 4 and is skipped. "KEY=\r" also has 5, so the key is
    // stored with nothing left as its text. "K2=xyz" at the very end has no CR, so the z is
    // dropped in its place.
    const std::vector<Case> cases = {
        {"plain line", "K1=Hello\r\n", "K1", "Hello"},
        {"backslash is a line break", "K1=two\\lines\r\n", "K1", "two\nlines"},
        {"later = belong to the text", "K1=a=b=c\r\n", "K1", "a=b=c"},
        {"key keeps its blanks", "K1 =x y\r\n", "K1 ", "x y"},
        {"second line of a key wins", "K1=first\r\nK1=second\r\n", "K1", "second"},
        {"5 characters with the CR is parsed", "AB=c\r\n", "AB", "c"},
        {"4 characters with the CR is skipped", "A=bc\n", "A", "<absent>"},
        {"line starting with a blank is a comment", " K1=x\r\n", " K1", "<absent>"},
        {"line starting with / is a comment", "/K1=x\r\n", "/K1", "<absent>"},
        {"last line without a line end loses its last character", "K1=abc\r\nK2=xyz", "K2", "xy"},
        {"closing comment keeps the last text whole", "K1=abc\r\nK2=xyz\r\n// end", "K2", "xyz"},
        {"LF-only line loses a real character", "K1=abc\nK2=xyz\n", "K1", "ab"},
        {"empty text is stored empty", "KEY=\r\n", "KEY", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dic.parseAndFillDic(c.file);
        EXPECT_EQ(text(c.key), c.expected);
    }
    // Parsing again forgets the earlier file.
    dic.parseAndFillDic("K9=new\r\n");
    EXPECT_EQ(text("K1"), "<absent>");
}

TEST_F(LocalizationDictionaryTest, LineWithoutEqualsSignIsTracedWithItsNumber) {
    markTrace();
    dic.parseAndFillDic("// head\r\nK1=one\r\nno sign here\r\nK2=two\r\n");
    EXPECT_EQ(traceCount("[!!!LOCALISATION ERROR!!!] sign '=' not exist in line:3"), 1);
    EXPECT_EQ(text("K1"), "one");
    EXPECT_EQ(text("K2"), "two");
}

TEST_F(LocalizationDictionaryTest, DecodingDropsTheMarkAndLeavesOutLinesThatAreNotUtf8) {
    // A byte-order mark before the first key.
    dic.parseAndFillDic(game::decodeLanguageFile("\xEF\xBB\xBFK1=ok\r\n"));
    EXPECT_EQ(text("K1"), "ok");

    markTrace();
    // Three ways of not being UTF-8: E9 starts a sequence that the CR breaks off, C3 must be
    // followed by a continuation byte and 28 is none, and ED A0 80 would encode a surrogate. When
    // editing these strings, mind that a hex escape swallows any hex digits after it; here a
    // backslash or an x ends each one.
    std::string bytes = "K1=caf\xE9\r\nK2=fine\r\nK3=\xC3\x28\r\nK4=\xED\xA0\x80x\r\n";
    std::string decoded = game::decodeLanguageFile(bytes, "test file");
    dic.parseAndFillDic(decoded);
    EXPECT_EQ(text("K1"), "<absent>");
    EXPECT_EQ(text("K2"), "fine");
    EXPECT_EQ(text("K3"), "<absent>");
    EXPECT_EQ(text("K4"), "<absent>");  // an encoded surrogate
    EXPECT_EQ(traceCount("@error localization: test file: 3 line(s) are not UTF-8 (first: line 1)"), 1);
    // Line numbers of later traces still count the left-out lines.
    markTrace();
    dic.parseAndFillDic(game::decodeLanguageFile("K1=\xFF\r\nno sign\r\n"));
    EXPECT_EQ(traceCount("sign '=' not exist in line:2"), 1);
}

TEST_F(LocalizationDictionaryTest, LookupFallsBackToTheReserveAndTracesEachAbsence) {
    // "KEY2=" with its CR is long enough to be stored: an empty text that is really there.
    dic.parseAndFillDic(langFile({"K1=eins", "KEY2="}));
    ASSERT_EQ(text("KEY2"), "");
    markTrace();
    EXPECT_EQ(dic.getTxt("K1"), "eins");
    EXPECT_EQ(dic.getTxt("KEY2"), "");  // empty counts as absent; no reserve yet
    EXPECT_EQ(traceCount("[!!!LOCALISATION ERROR!!!] ::getTxt text is absent: KEY2"), 1);

    dic.setReserveDictionary(langFile({"K1=one", "K2=two", "KEY2=zwei"}));
    markTrace();
    EXPECT_EQ(dic.getTxt("KEY2"), "zwei");  // the empty text gives way to the reserve's
    // The absence is traced although the reserve supplies the text, so a gap in the language's own
    // file still shows in the trace.
    EXPECT_EQ(traceCount("::getTxt text is absent: KEY2"), 1);
    EXPECT_EQ(dic.getTxt("K2"), "two");
    EXPECT_EQ(dic.getTxt("K3"), "");
    EXPECT_EQ(traceCount("::getTxt text is absent: K2"), 1);
    EXPECT_EQ(traceCount("::getTxt text is absent: K3"), 2);  // here and in the reserve
    // Setting the reserve again refills the same reserve.
    const auto* reserve = dic.reserveDictionary();
    // The reserve is refilled, not merged: K2 was known only from the earlier reserve text, so it
    // is gone afterwards, while a pointer to the reserve stays valid.
    dic.setReserveDictionary(langFile({"K3=three"}));
    EXPECT_EQ(dic.reserveDictionary(), reserve);
    EXPECT_EQ(dic.getTxt("K3"), "three");
    EXPECT_EQ(dic.getTxt("K2"), "");
}

TEST_F(LocalizationDictionaryTest, CaseModes) {
    struct Case {
        std::string mode, in, out;
    };
    // Upper case can lengthen a text, as ß becomes SS. caseUpFirst passes over leading blanks and
    // changes one letter at most; caseUpFirstAll starts a word after a blank, so in "vital\nfin
    // x" the f stays small and the x is raised. A mode that is not known returns the text as it
    // came.
    const std::vector<Case> cases = {
        {"caseUp", "straße café", "STRASSE CAFÉ"},
        {"caseLow", "ÇOK ÜNË Ωx", "çok ünë ωx"},
        {"caseNo", "mIxEd", "mIxEd"},
        {"anything else", "mIxEd", "mIxEd"},
        {"caseUpFirst", "  élan vital", "  Élan vital"},
        {"caseUpFirst", "1st place", "1st place"},  // stops at the first place, digit or not
        {"caseUpFirstAll", "élan  vital\nfin  x", "Élan  Vital\nfin  X"},  // a line break is no blank
        {"caseUpFirstAll", "", ""},
        {"caseUpFirstAll", "a", "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::LocalizationBase::applyCase(c.in, c.mode), c.out) << c.mode << " " << c.in;
}

// Turkish and Azeri keep dotted and dotless i apart in every case mode; other languages keep
// the default rules.
TEST_F(LocalizationDictionaryTest, CaseModesFollowTheLanguage) {
    struct Case {
        std::string mode, lang, in, out;
    };
    // Either separator may follow the language, as in tr-TR and az_AZ, but the part before it must
    // match whole: "tra" gets the default rules. The same KIRMIZI becomes kırmızı in Turkish and
    // kirmizi in German.
    const std::vector<Case> cases = {
        {"caseUp", "tr", "İleri", "İLERİ"},
        {"caseUp", "tr", "Sıfırla, ışık", "SIFIRLA, IŞIK"},
        {"caseUp", "tr-TR", "bilgi için", "BİLGİ İÇİN"},
        {"caseUp", "az", "şirin", "ŞİRİN"},
        {"caseLow", "tr", "İLERİ KIRMIZI", "ileri kırmızı"},
        {"caseLow", "az_AZ", "IŞIQ İL", "ışıq il"},
        {"caseUpFirst", "tr", "ileri git", "İleri git"},
        {"caseUpFirst", "tr", "ılık su", "Ilık su"},
        {"caseUpFirstAll", "tr", "iyi ılık incir", "İyi Ilık İncir"},
        {"caseUp", "en", "finish it", "FINISH IT"},
        {"caseLow", "de", "KIRMIZI", "kirmizi"},
        {"caseUpFirst", "tra", "ink", "Ink"},  // not Turkish
        {"caseUpFirstAll", "", "ink idea", "Ink Idea"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::LocalizationBase::applyCase(c.in, c.mode, c.lang), c.out)
            << c.mode << " " << c.lang << " " << c.in;
}

// A language change gives the runtime's text the row's language: Turkish labels keep their
// dotted capitals, and Japanese, Chinese and Korean labels their own Han forms.
TEST_F(LocalizationDictionaryTest, LanguageChangeSetsTheTextLanguageAndItsCaseRules) {
    TestEngine loc;
    loc.add("TR", langFile({"NEXT=İleri", "HAN=直述"}), "tr");
    loc.add("JA", langFile({"NEXT=次へ", "HAN=直述"}), "ja");
    loc.add("ZH", langFile({"NEXT=下一步", "HAN=直述"}), "zh");
    loc.add("BR", langFile({"NEXT=Próximo", "HAN=直述"}), "br");
    auto next = field(300, 40, 20);
    auto han = field(120, 80, 40);
    // A row has to be chosen before the labels are written, because locText() neither writes nor
    // binds a field until then.
    loc.choose(0);
    EXPECT_EQ(rt::TextField::defaultLanguage(), "tr");
    loc.locText(next, "NEXT", 1, true, "caseUp");
    loc.locText(han, "HAN");
    EXPECT_EQ(next->text(), "İLERİ");
    // The row's code is not always the text language: "br" alone is the tag of Breton, so
    // Brazilian texts need pt-br, and Chinese is given its region too.
    const std::vector<std::string> expected = {"tr", "ja", "zh-cn", "pt-br"};
    std::vector<const void*> layouts;
    for (size_t row = 0; row < expected.size(); ++row) {
        loc.choose(row);
        EXPECT_EQ(loc.langNow()->language, expected[row]);
        EXPECT_EQ(rt::TextField::defaultLanguage(), expected[row]);
        // HAN has the same characters in all four files, so a new layout can only come from the
        // change of language. The addresses are compared, not read through.
        layouts.push_back(&han->layout());
    }
    // The loop ended on the BR row. The binding made under Turkish kept its key and its case mode,
    // so the new text was raised as well, now by the default rules.
    EXPECT_EQ(next->text(), "PRÓXIMO");
    // The same text is laid out anew for each language.
    EXPECT_NE(layouts[1], layouts[2]);
    EXPECT_EQ(game::textLanguageOf("en_uk"), "en-gb");
    EXPECT_EQ(game::textLanguageOf("es_ar"), "es-ar");
}

TEST_F(LocalizationDictionaryTest, EngineWritesNothingBeforeTheFirstChoiceAndMarksMissingKeys) {
    TestEngine loc;
    loc.add("EN", langFile({"K1=hello"}));
    auto tf = field(200, 40, 20, 0, 0, "as placed");
    loc.locText(tf, "K1");
    EXPECT_EQ(tf->text(), "as placed");
    // The early call left no binding behind, so the field is not waiting for the first choice
    // either.
    EXPECT_EQ(loc.boundFieldCount(), 0u);

    loc.choose(0);
    markTrace();
    auto missing = field(300, 40, 20);
    loc.locText(missing, "IDS_NOPE", 1, true, "caseLow");
    // The marks are put round the key itself, so a missing text names what to look for on the
    // screen.
    EXPECT_EQ(missing->text(), "!!!ids_nope!!!");  // after the case mode
    loc.reserve(langFile({"K1=x"}));
    auto up = field(300, 40, 20);
    loc.locText(up, "IDS_NOPE", 1, true, "caseUp");
    EXPECT_EQ(up->text(), "!!!IDS_NOPE!!!");
    EXPECT_EQ(traceCount("::getTxt text is absent: IDS_NOPE"), 3);  // once, then twice with a reserve
}

// Bad files among the packaged ones: the game still starts, and the texts come from the
// reserve or show as missing.
TEST_F(LocalizationDictionaryTest, DamagedPackagedFilesFallBackWithoutStopping) {
    // The copy lies inside the test's data folder, so the source files stay untouched and the
    // fixture's destructor removes it.
    auto assets = data / "assets";
    std::filesystem::create_directories(assets / "lang");
    for (auto& e : std::filesystem::directory_iterator(std::string(GLIM_SOURCE_DIR) + "/assets/lang"))
        std::filesystem::copy_file(e.path(), assets / "lang" / e.path().filename());
    auto write = [&](const std::string& name, const std::string& bytes) {
        // Binary mode keeps CR LF as given on every platform. The stream is a temporary, so it is
        // closed, and the bytes written, when the statement ends.
        std::ofstream(assets / "lang" / name, std::ios::binary | std::ios::trunc) << bytes;
    };
    write("LocalizationGAMETITLE_DE", "");                                                 // empty
    write("LocalizationGAMETITLE_FR", "IDS_TR_PLAY=Jou");                                  // cut off
    write("LocalizationGAMETITLE_IT", "IDS_TR_PLAY=Gioc\xE0\r\nIDS_TR_NO=No\r\n");         // Latin-1
    // One byte over the limit, the smallest size that is too large.
    write("LocalizationGAMETITLE_RU", std::string(game::kMaxLanguageFileBytes + 1, 'x'));  // huge
    std::filesystem::remove(assets / "lang" / "LocalizationGAMETITLE_SV");                 // missing
    // The copied file must go first, since a folder cannot be made at a path that a file holds.
    std::filesystem::remove(assets / "lang" / "LocalizationGAMETITLE_ES");
    std::filesystem::create_directory(assets / "lang" / "LocalizationGAMETITLE_ES");  // a folder

    // The restart comes after the damage because a file's bytes are kept for the whole run once
    // read.
    restartWith(assets);

    struct Case {
        const char* device;
        const char* play;
        const char* no;
    };
    // French shows both rules at once: "IDS_TR_PLAY=Jou" has no line end, so it loses its last
    // character and gives "Jo", while the "No" lost with the rest of the file comes from the
    // reserve.
    const Case cases[] = {{"de", "Play", "No"}, {"fr", "Jo", "No"},   {"it", "Play", "No"},
                          {"ru", "Play", "No"}, {"sv", "Play", "No"}, {"es", "Play", "No"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // Each pass stores the language it settles on, and a stored choice wins over the device.
        // Without the clear, later passes would stay with the first language.
        rt::SharedObject::getLocal("localization")->clear();
        setLanguage(c.device);
        game::LocalizationGAMETITLE loc;
        EXPECT_EQ(loc.getTxt(loc.IDS_TR_PLAY), c.play);
        EXPECT_EQ(loc.getTxt(loc.IDS_TR_NO), c.no);
    }
    // No mark was set in this test, so these look through the trace of the whole run, all six
    // languages together.
    EXPECT_TRUE(traced("@error localization: lang/LocalizationGAMETITLE_SV is missing"));
    EXPECT_TRUE(traced("@error localization: lang/LocalizationGAMETITLE_RU is larger than"));
    EXPECT_TRUE(traced("@error localization: lang/LocalizationGAMETITLE_ES cannot be read"));
    EXPECT_TRUE(traced("line(s) are not UTF-8"));
}

// A language file is read once a run: the bytes read are given again, while a file missing
// is looked for (and said missing) at every asking, and the next run reads the files anew.
TEST_F(LocalizationDictionaryTest, ALanguageFileIsReadOnceARunAndAMissingOneAtEveryAsking) {
    // Nothing is copied here: a language file exists only once the test writes it, which is why SV
    // is missing at first.
    auto assets = data / "assets";
    std::filesystem::create_directories(assets / "lang");
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(assets / "lang" / name, std::ios::binary | std::ios::trunc) << bytes;
    };
    write("LocalizationGAMETITLE_DE", "IDS_TR_PLAY=Spielen\r\n");
    restartWith(assets);
    EXPECT_EQ(game::readLanguageFile("LocalizationGAMETITLE_DE"), "IDS_TR_PLAY=Spielen\r\n");
    write("LocalizationGAMETITLE_DE", "IDS_TR_PLAY=Los\r\n");
    // The new bytes on disk are not seen, as the first reading is kept until the runtime is
    // replaced.
    EXPECT_EQ(game::readLanguageFile("LocalizationGAMETITLE_DE"), "IDS_TR_PLAY=Spielen\r\n");
    markTrace();
    EXPECT_EQ(game::readLanguageFile("LocalizationGAMETITLE_SV"), "");
    EXPECT_TRUE(traced("@error localization: lang/LocalizationGAMETITLE_SV is missing"));
    write("LocalizationGAMETITLE_SV", "IDS_TR_PLAY=Spela\r\n");
    // The earlier miss was not remembered, so the file is found as soon as it exists.
    EXPECT_EQ(game::readLanguageFile("LocalizationGAMETITLE_SV"), "IDS_TR_PLAY=Spela\r\n");
    restartWith(assets);
    EXPECT_EQ(game::readLanguageFile("LocalizationGAMETITLE_DE"), "IDS_TR_PLAY=Los\r\n");
}

// The packaged files: the format the parser expects, and the keys the screens need.
TEST_F(LocalizationDictionaryTest, PackagedFilesHoldEveryNeededKeyInTheirFormat) {
    const auto& all = game::LocalizationGAMETITLE::keys();
    // Pins the size of the key list, so adding or removing a key means changing this number too.
    ASSERT_EQ(all.size(), 171u);
    const std::vector<std::string> sdk = {game::LocORBTALLY::IDS_TR_NEW, game::LocORBTALLY::IDS_TR_INSTALL,
                                          game::LocORBTALLY::IDS_TR_MORE_GAMES};
    for (const auto& row : game::languageTable()) {
        for (const std::string prefix : {"LocalizationGAMETITLE_", "LocORBTALLY_"}) {
            std::string name = prefix + row.fileSuffix;
            SCOPED_TRACE(name);
            // Marked anew for each file, so that an error found below belongs to the file named in
            // the scoped trace.
            markTrace();
            std::string bytes = game::readLanguageFile(name);
            std::string decoded = game::decodeLanguageFile(bytes, name);
            // Decoding drops a byte-order mark and leaves out bad lines, so equal text means the
            // file had neither.
            EXPECT_EQ(decoded, bytes) << "not plain UTF-8";
            EXPECT_GE(bytes.size(), 2u);
            EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
            // LF followed directly by CR would be an empty line.
            EXPECT_EQ(bytes.find("\n\r"), std::string::npos);
            size_t lf = 0, crlf = 0;
            // Counts the LFs and those with a CR before them; equal counts mean that the parser,
            // which drops one character per line, takes no real one.
            for (size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] == '\n') ++lf, crlf += i > 0 && bytes[i - 1] == '\r';
            EXPECT_EQ(lf, crlf) << "a line without CR";
            // Starting at size - 3 steps over the closing CR LF and finds the LF before the last
            // line. In "A\r\n//\r\n", 7 bytes, the search starts at 4 and finds 2, so byte 3 is
            // the first of the last line. With a single line nothing is found, and npos + 1 wraps
            // to 0, the start of the file.
            size_t lastStart = bytes.rfind('\n', bytes.size() - 3);
            EXPECT_EQ(bytes[lastStart + 1], '/') << "the last line is not a comment";
            dic.parseAndFillDic(decoded);
            EXPECT_FALSE(traced("@error")) << "errors while reading";
            EXPECT_FALSE(traced("not exist in line")) << "a line without =";
            // This local hides the namespace of the same name, yet game:: still works below,
            // because a name before :: is looked up among namespaces and types only.
            bool game = std::string(prefix) == "LocalizationGAMETITLE_";
            // The panel's files need its three keys, the EN and UK files the full list, and the
            // other languages just the keys in use, since a missing text can come from the
            // reserve.
            const auto& need = !game ? sdk
                               : std::string(row.fileSuffix) == "EN" || std::string(row.fileSuffix) == "UK"
                                   ? all
                                   : game::LocalizationGAMETITLE::usedKeys();
            for (const auto& key : need) EXPECT_NE(text(key), "<absent>") << key;
            // The check the other way round: no key outside the list, in the panel's files too, so
            // the panel's keys must also be in the game's list. An empty text is refused because
            // getTxt() treats it as absent.
            for (const auto& [key, value] : dic.dictionary()) {
                EXPECT_FALSE(value.empty()) << key;
                EXPECT_TRUE(std::find(all.begin(), all.end(), key) != all.end()) << "unknown key " << key;
            }
        }
    }
    // The panel's English texts are the publisher's own.
    dic.parseAndFillDic(game::readLanguageFile("LocORBTALLY_EN"));
    // Stored in small letters; the panel raises it through a case mode when it writes the label.
    EXPECT_EQ(text("IDS_TR_MORE_GAMES"), "more games");
    EXPECT_EQ(text("IDS_TR_INSTALL"), "Install");
    EXPECT_EQ(text("IDS_TR_NEW"), "New");
}

}  // namespace
