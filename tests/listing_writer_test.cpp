#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "exchange/key_names.h"
#include "exchange/listing_reader.h"
#include "exchange/listing_writer.h"
#include "exchange/step_codes.h"
#include "platform/text_lines.h"
#include "support/temporary_folder.h"

namespace {

// Every code, and jumps to 99, 100, 104 and past A4, written in each form and read back.
std::vector<std::vector<std::uint8_t>> every_code_program() {
    std::vector<std::vector<std::uint8_t>> programs;
    for (int code = 0; code < 256; ++code) {
        if (!step_code(static_cast<std::uint8_t>(code)).address_follows()) {
            programs.push_back({static_cast<std::uint8_t>(code), 0x50});
            continue;
        }
        for (const std::uint8_t target : {0x00, 0x99, 0xA0, 0xA4, 0xA5, 0xB2, 0xFF})
            programs.push_back({static_cast<std::uint8_t>(code), target, 0x50});
    }
    return programs;
}

TEST(ListingWriter, EveryCodeComesBackFromEachForm) {
    for (const auto& codes : every_code_program()) {
        const std::string expected = code_string(codes);
        const ListingReading from_dump = read_listing(hex_dump_text(codes));
        ASSERT_FALSE(from_dump.error) << expected;
        EXPECT_EQ(code_string(from_dump.codes), expected);
        const std::string pmk = pmk_text(codes);
        const ListingReading from_pmk = read_listing(pmk);
        ASSERT_FALSE(from_pmk.error) << expected << "\n" << pmk << from_pmk.error->message;
        EXPECT_EQ(code_string(from_pmk.codes), expected) << pmk;
        std::vector<std::string> cells;
        bool address_next = false;
        for (const std::uint8_t code : codes) {
            cells.push_back(address_next ? address_text(code) : cyrillic_keys(code));
            address_next = !address_next && step_code(code).address_follows();
        }
        const std::string grid = grid_text(cells);
        const ListingReading from_grid = read_listing(grid);
        ASSERT_FALSE(from_grid.error) << expected << "\n" << grid << from_grid.error->message;
        EXPECT_EQ(code_string(from_grid.codes), expected) << grid;
    }
}

TEST(ListingWriter, TheFormsAsPrinted) {
    const std::vector<std::uint8_t> codes{0x40, 0x01, 0x60, 0x12, 0x5D, 0x02, 0x50};
    // Lines end as this platform ends them: LF, CR LF on Windows.
    const auto lines = [](std::string text) {
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + kPlatformLineEnd.size()))
            text.replace(at, 1, kPlatformLineEnd);
        return text;
    };
    EXPECT_EQ(hex_dump_text(codes), lines("40 01 60 12 5D 02 50\n"));
    EXPECT_EQ(pmk_text(codes),
              lines("00:     П 0\n        1\n        ИП 0\n        ×\n        F L0\n            02\n        С/П\n"));
    EXPECT_EQ(grid_text({"Сx", "БП", "-3", "С/П"}), lines("00. Сx   01. БП   02. -3   03. С/П\n"));
    EXPECT_EQ(cyrillic_keys(0x6A), "ИП a");
    EXPECT_EQ(cyrillic_keys(0x34), "К [x]");
    EXPECT_EQ(cyrillic_keys(0xF3), "?F3");
    EXPECT_EQ(address_text(0xA3), "-3");
    EXPECT_EQ(address_text(0xB2), "?B2");
}

// Each code's keyboard labels, all 256 of them: a label one row off in the
// code table shows here.
TEST(ListingWriter, EveryCodesKeyboardLabels) {
    std::istringstream fixture(read_file(std::string(BRINDLEMARK_SOURCE_DIR) + "/tests/data/cyrillic_keys.txt"));
    int code = 0;
    for (std::string line; std::getline(fixture, line);) {
        if (line.starts_with("#")) continue;
        ASSERT_LT(code, 256);
        EXPECT_EQ(hex_code(static_cast<std::uint8_t>(code)) + " " + cyrillic_keys(static_cast<std::uint8_t>(code)),
                  line);
        ++code;
    }
    EXPECT_EQ(code, 256);
}

}  // namespace
