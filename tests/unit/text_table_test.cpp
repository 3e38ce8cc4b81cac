// Text tables: a file of the assets handed to the parser the game registered for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

// A made-up table: one word a line; a line "bad" is a fault.
struct Words : vk::TextTable {
    std::vector<std::string> words;
};

// A bad line is reported and reading goes on, and the table is returned even when there were
// faults. Discarding it is therefore left to the caller, which the test of the parser's faults
// relies on.
std::unique_ptr<vk::TextTable> readWords(const std::string& text, const std::string& file,
                                         std::vector<vk::AssetError>& errors) {
    auto table = std::make_unique<Words>();
    std::size_t from = 0;
    int line = 0;
    while (from < text.size()) {
        auto to = text.find('\n', from);
        // The last line may lack a newline; it then runs to the end of the text.
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        ++line;
        if (word == "bad")
            errors.push_back({file, "line " + std::to_string(line), "expected a word"});
        else
            table->words.push_back(word);
        // Steps over the newline. After an unterminated last line this is size + 1, which also
        // ends the loop, and a final newline adds no empty word.
        from = to + 1;
    }
    return table;
}

// Does nothing itself; it exists so that a scene can name the behaviour the table is registered
// for.
class Reader : public vk::Behaviour {};

// Registers the behaviour and its table, then loads the given roots, all while being constructed.
// Registration has to come first because load works from the registry.
struct Loaded {
    vk::BehaviourRegistry registry;
    vk::Assets assets;
    std::vector<std::string> errors;

    explicit Loaded(const std::vector<std::string>& roots) {
        registry.add<Reader>("Reader");
        registry.addTextTable("tables/words.txt", "Reader", readWords);
        std::vector<vk::AssetError> found;
        assets.load(roots, registry, found);
        for (const auto& e : found) errors.push_back(e.describe());
    }
    // Null when there is no table under that path, and also when the table there is not a Words.
    const Words* words() const { return dynamic_cast<const Words*>(assets.textTable("tables/words.txt")); }
};

const char* kReaderScene = R"({"objects": [{"name": "r", "behaviours": [{"type": "Reader"}]}]})";

// Later roots win and files are not merged: the third root has no table, so the second one's is
// used, and the word "base" does not appear. The scene still comes from the first root.
TEST(TextTables, TheParserGetsTheFileOfTheLastLayerHoldingIt) {
    testing_support::TempAssets base, top, empty;
    base.write("scenes/main.json", kReaderScene);
    base.write("tables/words.txt", "base");
    top.write("tables/words.txt", "top\nwords");
    {
        Loaded l({base.path(), top.path(), empty.path()});
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        ASSERT_TRUE(l.errors.empty()) << l.errors.front();
        ASSERT_NE(l.words(), nullptr);
        EXPECT_EQ(l.words()->words, (std::vector<std::string>{"top", "words"}));
    }
    Loaded l({base.path()});
    ASSERT_NE(l.words(), nullptr);
    EXPECT_EQ(l.words()->words, (std::vector<std::string>{"base"}));
}

TEST(TextTables, TheParsersFaultsAreAssetErrorsAndLeaveNoTable) {
    testing_support::TempAssets files;
    files.write("scenes/main.json", kReaderScene);
    // The first line is fine and the second is not, yet the whole table is dropped, including the
    // word already read.
    files.write("tables/words.txt", "good\nbad");
    Loaded l({files.path()});
    EXPECT_EQ(l.errors,
              (std::vector<std::string>{files.file("tables/words.txt") + ":line 2: expected a word"}));
    EXPECT_EQ(l.words(), nullptr);
}

TEST(TextTables, AMissingFileIsAnErrorOnlyWhereItsReaderIsUsed) {
    testing_support::TempAssets used, unused;
    used.write("scenes/main.json", kReaderScene);
    // No object here has a Reader, so the absent table is no error and words() is just null.
    unused.write("scenes/main.json", R"({"objects": [{"name": "nobody"}]})");
    Loaded a({used.path()});
    EXPECT_EQ(a.errors, (std::vector<std::string>{used.file("tables/words.txt") +
                                                  ": missing: Reader reads its table from this file"}));
    Loaded b({unused.path()});
    EXPECT_TRUE(b.errors.empty()) << b.errors.front();
    EXPECT_EQ(b.words(), nullptr);
}

// The second registration is recorded as a problem instead of being thrown, and it adds no second
// entry to the list of tables.
TEST(TextTables, ATableRegisteredTwiceIsAProblemOfTheRegistry) {
    vk::BehaviourRegistry registry;
    registry.addTextTable("tables/words.txt", "Reader", readWords);
    registry.addTextTable("tables/words.txt", "Reader", readWords);
    ASSERT_EQ(registry.problems().size(), 1u);
    EXPECT_EQ(registry.problems()[0].message, "text table \"tables/words.txt\" is registered twice");
    EXPECT_EQ(registry.textTables().size(), 1u);
}

}  // namespace
