#include <gtest/gtest.h>

#include "support/compile_text.h"

namespace {

TEST(NumberLiterals, KeyInAsTheCalculatorNeeds) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"$20", "02 00"},
        {"$12.5", "01 02 0A 05"},
        {"$.5", "0A 05"},
        {"$-5", "05 0B"},
        {"$-4.2E6", "04 0A 02 0B 0C 06"},
        {"$4.2E-6", "04 0A 02 0C 06 0B"},
        {"$-4.2e-6", "04 0A 02 0B 0C 06 0B"},
        {"$1e3", "01 0C 03"},
        {"$E5", "0C 05"},
        {"$1E-", "01 0C 0B"},
        {"$1.2.3", "01 0A 02 0A 03"},
    };
    for (const auto& [source, codes] : cases) {
        const auto compiled = compile_text(source);
        EXPECT_EQ(compiled->result, 0) << source << compiled->status()[2];
        EXPECT_EQ(compiled->codes_joined(), codes) << source;
    }
}

TEST(NumberLiterals, KeysAreBareWithoutTrailingBlank) {
    const auto compiled = compile_text("$-1.5E2");
    EXPECT_EQ(compiled->keys(), (std::vector<std::string>{"1", ".", "5", "/-/", "EE", "2"}));
}

TEST(NumberLiterals, Errors) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"$", "   empty number (found $ alone !)"},
        {"$1E", "   bad number 1E"},
        {"$1E+5", "   bad number 1E+5"},
        {"$+5", "   bad number +5"},
        {"$5:", "   bad number 5:"},
        {"$--5", "   bad number --5"},
        {"$1E5E", "   bad number 1E5E"},
        {"$1E5.", "   bad number 1E5."},
    };
    for (const auto& [source, message] : cases) {
        const auto compiled = compile_text(source);
        EXPECT_EQ(compiled->result, 1) << source;
        EXPECT_EQ(compiled->status()[2], message) << source;
        EXPECT_EQ(compiled->status()[1], "ERROR at line 1") << source;
    }
}

}  // namespace
