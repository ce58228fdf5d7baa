#include "calculator/code_table.h"

#include "exchange/step_codes.h"

namespace {

using Core = FunctionCore;

constexpr Operation counter(std::uint8_t r) {
    Operation operation;
    operation.counter = r;
    return operation;
}

// The calculator's own columns of each code; the address byte and the
// register come from the step codes. A code's time is its rule (step_time.h)
// and its own macro cycles, or a jump's times.
constexpr std::array<CodeRow, 256> calculator_columns() {
    using enum Handler;
    using enum LastX;
    using enum Lift;
    using enum Leaves;
    using namespace step_times;
    using Rule = TimeRule;
    // handler, operation, X1, lift, function core, what it leaves for the entry keys, the calculator's time
    return {{
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 00 0
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 01 1
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 02 2
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 03 3
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 04 4
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 05 5
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 06 6
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 07 7
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 08 8
        {digit, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::digit_entry, 150, 4, 8)},         // 09 9
        {point, {}, keeps_x1, entry, Core::none, entry_key, plain(120, 4, 8)},                            // 0A .
        {change_sign, {}, keeps_x1, entry, Core::none, entry_key, timed(Rule::sign_entry, 165, 4, 8)},    // 0B /-/
        {enter_exponent, {}, keeps_x1, entry, Core::none, entry_key, plain(120, 4, 8)},                   // 0C ВП
        {clear_x, {}, keeps_x1, keeps_lift, Core::none, x_shown, plain(150, 4, 8)},                       // 0D Cx
        {enter, {}, keeps_x1, no_lift, Core::none, x_shown, plain(225, 4, 8)},                            // 0E В↑
        {recall_last_x, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                      // 0F F Bx
        {binary, add, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},                      // 10 +
        {binary, subtract, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},                 // 11 -
        {binary, multiply, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},                 // 12 ×
        {binary, divide, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},                   // 13 ÷
        {swap, {}, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},                         // 14 ↔
        {unary, power_of_ten, saves_x, lifts, Core::power_of_ten, operand_digit, timed(Rule::function)},  // 15 F 10^x
        {unary, exponential, saves_x, lifts, Core::exponential, operand_digit, timed(Rule::function)},    // 16 F e^x
        {unary, common_logarithm, saves_x, lifts, Core::common_logarithm, operand_digit,
         timed(Rule::function)},  // 17 F lg
        {unary, natural_logarithm, saves_x, lifts, Core::natural_logarithm, operand_digit,
         timed(Rule::function)},                                                                          // 18 F ln
        {unary_angle, arcsine, saves_x, lifts, Core::arcsine, operand_digit, timed(Rule::function)},      // 19 F sin-1
        {unary_angle, arccosine, saves_x, lifts, Core::arccosine, operand_digit, timed(Rule::function)},  // 1A F cos-1
        {unary_angle, arctangent, saves_x, lifts, Core::arctangent, operand_digit, timed(Rule::function)},  // 1B F tg-1
        {unary_angle, sine, saves_x, lifts, Core::sine, operand_digit, timed(Rule::function)},              // 1C F sin
        {unary_angle, cosine, saves_x, lifts, Core::cosine, operand_digit, timed(Rule::function)},          // 1D F cos
        {unary_angle, tangent, saves_x, lifts, Core::tangent, operand_digit, timed(Rule::function)},        // 1E F tg
        {nothing, {}, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},                        // 1F
        {push_pi, {}, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},                        // 20 F π
        {arithmetic_unary, square_root, saves_x, lifts, Core::none, operand_digit, timed(Rule::square_root)},  // 21 F √
        {arithmetic_unary, square, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},      // 22 F x²
        {arithmetic_unary, reciprocal, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},  // 23 F 1/x
        {raise, power, saves_x, lifts, Core::power, operand_digit, timed(Rule::power)},                // 24 F x^y
        {rotate, {}, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},                    // 25 F ⟳
        {unary, from_degrees_minutes, saves_x, lifts, Core::from_degrees_minutes, operand_digit,
         timed(Rule::function)},                                          // 26 K °′→°
        {error, {}, saves_x, lifts, Core::none, operand_digit, flat(0)},  // 27 K -
        {error, {}, saves_x, lifts, Core::none, operand_digit, flat(0)},  // 28 K ×
        {error, {}, saves_x, lifts, Core::none, operand_digit, flat(0)},  // 29 K ÷
        {unary, from_degrees_minutes_seconds, saves_x, lifts, Core::from_degrees_minutes_seconds, operand_digit,
         timed(Rule::function)},                                                      // 2A K °′″→°
        {error, {}, saves_x, lifts, Core::none, operand_digit, flat(0)},              // 2B
        {error, {}, saves_x, lifts, Core::none, operand_digit, flat(0)},              // 2C
        {error, {}, saves_x, lifts, Core::none, operand_digit, flat(0)},              // 2D
        {error, {}, saves_x, lifts, Core::none, operand_digit, flat(0)},              // 2E
        {nothing, {}, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},  // 2F
        {unary, to_degrees_minutes_seconds, saves_x, lifts, Core::to_degrees_minutes_seconds, operand_digit,
         timed(Rule::function)},                                                                // 30 K →°′″
        {exact_unary, absolute, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},  // 31 K |x|
        {exact_unary, sign_of, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},   // 32 K ЗН
        {unary, to_degrees_minutes, saves_x, lifts, Core::to_degrees_minutes, operand_digit,
         timed(Rule::to_degrees_minutes, 120, 4, 10)},  // 33 K →°′
        {exact_unary, integer_part, saves_x, lifts, Core::none, operand_digit,
         timed(Rule::integer_part, 120, 4, 10)},  // 34 K [x]
        {exact_unary, fraction_part, saves_x, lifts, Core::none, operand_digit,
         timed(Rule::fraction_part, 120, 4, 10)},                                                  // 35 K {x}
        {larger, maximum, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},           // 36 K max
        {logical, logical_and, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},      // 37 K ∧
        {logical, logical_or, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},       // 38 K ∨
        {logical, logical_xor, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},      // 39 K ⊕
        {exact_unary, logical_not, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},  // 3A K ИНВ
        {random_number, {}, saves_x, lifts, Core::none, operand_digit, flat(274)},                 // 3B K СЧ
        {error, {}, saves_x, lifts, Core::none, operand_digit, flat(0)},                           // 3C
        {unary, from_degrees_minutes_seconds, saves_x, lifts, Core::from_degrees_minutes_seconds, operand_digit,
         timed(Rule::function)},  // 3D as K °′″→°
        {copy_y, {}, saves_x, lifts, Core::none, operand_digit, timed(Rule::copy_y, 120, 4, 10)},  // 3E
        {nothing, {}, saves_x, lifts, Core::none, operand_digit, plain(120, 4, 10)},               // 3F
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(105, 1, 4)},                    // 40 П 0
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(105, 0, 4)},                    // 41 П 1
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 14)},                   // 42 П 2
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 13)},                   // 43 П 3
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 12)},                   // 44 П 4
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 11)},                   // 45 П 5
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 10)},                   // 46 П 6
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 9)},                    // 47 П 7
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 8)},                    // 48 П 8
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 7)},                    // 49 П 9
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 6)},                    // 4A П a
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 5)},                    // 4B П b
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 4)},                    // 4C П c
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 3)},                    // 4D П d
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(120, 4, 2)},                    // 4E П e
        {store, {}, keeps_x1, lifts, Core::none, zero_digit, plain(105, 1, 4)},                    // 4F П f (R0)
        {stop, {}, keeps_x1, lifts, Core::none, x_shown, timed(Rule::stop, kStopMacroCycles)},     // 50 С/П
        {go_to, {}, keeps_x1, lifts, Core::none, operand_digit, jump(165, 0, 4)},                  // 51 БП
        {return_from_subroutine,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::return_from, 195, 4, 8)},                                                           // 52 В/О
        {go_sub, {}, keeps_x1, lifts, Core::none, operand_digit, jump(165, 0, 3)},                       // 53 ПП
        {nothing, {}, keeps_x1, lifts, Core::none, operand_digit, plain(90, 3, 4)},                      // 54 К НОП
        {nothing, {}, keeps_x1, lifts, Core::none, operand_digit, plain(90, 2, 4)},                      // 55 К 1
        {nothing, {}, keeps_x1, lifts, Core::none, operand_digit, plain(90, 2, 4)},                      // 56 К 2
        {test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit, jump(165, 210, 0)},      // 57 F x≠0
        {loop, counter(2), keeps_x1, lifts, Core::none, counter_digit, jump(210, 240, 0, true)},         // 58 F L2
        {test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit, jump(165, 210, 1)},  // 59 F x≥0
        {loop, counter(3), keeps_x1, lifts, Core::none, counter_digit, jump(240, 240, 14)},              // 5A F L3
        {loop, counter(1), keeps_x1, lifts, Core::none, counter_digit, jump(210, 240, 1)},               // 5B F L1
        {test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit, jump(165, 195, 2)},      // 5C F x<0
        {loop, counter(0), keeps_x1, lifts, Core::none, counter_digit, jump(210, 240, 2)},               // 5D F L0
        {test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit, jump(165, 210, 1)},          // 5E F x=0
        {hang, {}, keeps_x1, lifts, Core::none, operand_digit, flat(150)},                               // 5F
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(210, 4, 8)},                            // 60 ИП 0
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(210, 4, 8)},                            // 61 ИП 1
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(210, 4, 8)},                            // 62 ИП 2
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(210, 4, 8)},                            // 63 ИП 3
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(210, 4, 8)},                            // 64 ИП 4
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(210, 4, 8)},                            // 65 ИП 5
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(210, 4, 8)},                            // 66 ИП 6
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                            // 67 ИП 7
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                            // 68 ИП 8
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                            // 69 ИП 9
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                            // 6A ИП a
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                            // 6B ИП b
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                            // 6C ИП c
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                            // 6D ИП d
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},                            // 6E ИП e
        {recall, {}, keeps_x1, lifts, Core::none, x_shown, plain(225, 4, 8)},  // 6F ИП f (R0)
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 70 К x≠0 0
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 71 К x≠0 1
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 72 К x≠0 2
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 73 К x≠0 3
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 74 К x≠0 4
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 75 К x≠0 5
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 76 К x≠0 6
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 77 К x≠0 7
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 78 К x≠0 8
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 79 К x≠0 9
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 7A К x≠0 a
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 7B К x≠0 b
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 7C К x≠0 c
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 7D К x≠0 d
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 7E К x≠0 e
        {indirect_test, Condition::not_zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 7F К x≠0 f (R0)
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 80 К БП 0
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 81 К БП 1
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 82 К БП 2
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 83 К БП 3
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 84 К БП 4
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 85 К БП 5
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 86 К БП 6
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 87 К БП 7
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 88 К БП 8
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 89 К БП 9
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 8A К БП a
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 8B К БП b
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 8C К БП c
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 8D К БП d
        {indirect_go_to, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_to)},  // 8E К БП e
        {indirect_go_to,
         {},
         keeps_x1,
         lifts,
         Core::none,
         counter_digit,
         timed(Rule::indirect_go_to)},  // 8F К БП f (R0)
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 90 К x≥0 0
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 91 К x≥0 1
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 92 К x≥0 2
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 93 К x≥0 3
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 94 К x≥0 4
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 95 К x≥0 5
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 96 К x≥0 6
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 97 К x≥0 7
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 98 К x≥0 8
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 99 К x≥0 9
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 9A К x≥0 a
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 9B К x≥0 b
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 9C К x≥0 c
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 9D К x≥0 d
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 9E К x≥0 e
        {indirect_test, Condition::not_negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // 9F К x≥0 f (R0)
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A0 К ПП 0
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A1 К ПП 1
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A2 К ПП 2
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A3 К ПП 3
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A4 К ПП 4
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A5 К ПП 5
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A6 К ПП 6
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A7 К ПП 7
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A8 К ПП 8
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // A9 К ПП 9
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // AA К ПП a
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // AB К ПП b
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // AC К ПП c
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // AD К ПП d
        {indirect_go_sub, {}, keeps_x1, lifts, Core::none, counter_digit, timed(Rule::indirect_go_sub)},  // AE К ПП e
        {indirect_go_sub,
         {},
         keeps_x1,
         lifts,
         Core::none,
         counter_digit,
         timed(Rule::indirect_go_sub)},  // AF К ПП f (R0)
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B0 К П 0
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B1 К П 1
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B2 К П 2
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B3 К П 3
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B4 К П 4
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B5 К П 5
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B6 К П 6
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B7 К П 7
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B8 К П 8
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // B9 К П 9
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // BA К П a
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // BB К П b
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // BC К П c
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // BD К П d
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // BE К П e
        {indirect_store, {}, keeps_x1, lifts, Core::none, zero_digit, timed(Rule::indirect_store)},  // BF К П f (R0)
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C0 К x<0 0
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C1 К x<0 1
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C2 К x<0 2
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C3 К x<0 3
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C4 К x<0 4
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C5 К x<0 5
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C6 К x<0 6
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C7 К x<0 7
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C8 К x<0 8
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // C9 К x<0 9
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // CA К x<0 a
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // CB К x<0 b
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // CC К x<0 c
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // CD К x<0 d
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // CE К x<0 e
        {indirect_test, Condition::negative, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // CF К x<0 f (R0)
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D0 К ИП 0
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D1 К ИП 1
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D2 К ИП 2
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D3 К ИП 3
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D4 К ИП 4
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D5 К ИП 5
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D6 К ИП 6
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D7 К ИП 7
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D8 К ИП 8
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // D9 К ИП 9
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // DA К ИП a
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // DB К ИП b
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // DC К ИП c
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // DD К ИП d
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // DE К ИП e
        {indirect_recall,
         {},
         keeps_x1,
         lifts,
         Core::none,
         x_shown,
         timed(Rule::indirect_recall, 0, 4, 8)},  // DF К ИП f (R0)
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E0 К x=0 0
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E1 К x=0 1
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E2 К x=0 2
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E3 К x=0 3
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E4 К x=0 4
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E5 К x=0 5
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E6 К x=0 6
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E7 К x=0 7
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E8 К x=0 8
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // E9 К x=0 9
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // EA К x=0 a
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // EB К x=0 b
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // EC К x=0 c
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // ED К x=0 d
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},  // EE К x=0 e
        {indirect_test, Condition::zero, keeps_x1, lifts, Core::none, operand_digit,
         timed(Rule::indirect_test)},                                           // EF К x=0 f (R0)
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F0
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F1
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F2
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F3
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F4
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F5
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F6
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F7
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F8
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // F9
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // FA
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // FB
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // FC
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // FD
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // FE
        {nothing, {}, keeps_x1, lifts, Core::none, x_shown, plain(165, 4, 8)},  // FF
    }};
}

std::array<CodeRow, 256> build_code_table() {
    std::array<CodeRow, 256> rows = calculator_columns();
    for (int code = 0; code < 256; ++code) {
        const StepCode& step = step_code(static_cast<std::uint8_t>(code));
        CodeRow& row = rows[static_cast<std::size_t>(code)];
        row.address_follows = step.address_follows();
        if (step.register_digit >= 0)
            row.register_number = static_cast<std::uint8_t>(step.register_digit == 15 ? 0 : step.register_digit);
    }
    return rows;
}

}  // namespace

const std::array<CodeRow, 256>& code_table() {
    static const std::array<CodeRow, 256> kRows = build_code_table();
    return kRows;
}
