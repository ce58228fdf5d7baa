#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "calculator/code_table.h"
#include "calculator/decimal.h"
#include "calculator/function_accuracy.h"
#include "calculator/functions.h"
#include "calculator/random.h"
#include "calculator/step_time.h"
#include "exchange/calculator_models.h"
#include "exchange/step_codes.h"

inline constexpr int kMemoryRegisters = 15;
inline constexpr int kReturnStackDepth = 5;

// The number the entry keys work on: the one being typed, or the one the
// display took from X. Its mantissa holds the digits as they stand on the
// display, the first typed (or X's first) in the first place.
struct NumberEntry {
    bool active = false;            // digits go on with this number
    bool exponent_started = false;  // EE was pressed: the sign key works on the exponent, the point is an error
    bool shown = false;             // the display shows this number as typed rather than X
    bool negative = false;
    std::uint32_t mantissa = 0;  // eight digits
    int digits = 0;              // the digits shown, at most eight
    int whole_digits = 0;        // of them, those before the point
    bool point = false;          // typed
    int exponent_base = 0;       // the exponent the number had when EE was pressed
    int exponent = 0;            // the two exponent digits typed after EE
    bool exponent_negative = false;
    // A step failed in a running program: the point right after it fails
    // again, the sign key and EE work on X.
    bool failed = false;
    // The number shown has digits above 9: its eight nibbles, which EE and
    // the point take over as they are (8.FFFFFFF EE 5 is 8.FFFFFFF E5); 0 when it has none.
    std::uint32_t nibbles = 0;
};

// Why a run stopped.
enum class StopReason { stopped, error, budget, unsupported };

// How far a value may lie from the calculator's own: the bound, in units of
// its last digit, of the least exact function core it went through (0 where
// the model gives the calculator's digits), and that core.
struct Doubt {
    std::uint16_t units = 0;  // kNoKnownBound: no bound is known
    FunctionCore core = FunctionCore::none;

    bool any() const { return units != 0; }
};
inline Doubt worse(Doubt a, Doubt b) { return b.units > a.units ? b : a; }

// The MK-61 as a program sees it: program memory, the stack, the registers,
// the return stack, the angle switch, and the state of the key entry.
// Addresses are the calculator's own counter values 0 to 165: 0 to 104 are the
// steps; the ones beyond wrap around as the calculator's memory ring does.
// The MK-54 and B3-34 have 98 steps and 14 registers (E is R0), and the codes
// they lack stop a program with an error.
class Calculator {
public:
    explicit Calculator(CalculatorModel model = CalculatorModel::mk61);
    CalculatorModel model() const { return model_; }

    void load_program(const std::uint8_t* codes, int count);
    void set_angle_mode(AngleMode mode);
    AngleMode angle_mode() const { return angle_; }

    // Keys in automatic mode. A step code's key does what the step does.
    void press_code(std::uint8_t code);
    void press_return();  // B/O: to step 00
    void press_goto(int address);
    // R/S: runs from the current step until the program stops, fails or the budget is spent.
    StopReason run(std::uint64_t budget);
    // Goes on with a run that spent its budget, as one run with a larger budget would.
    StopReason resume(std::uint64_t budget);

    // One program step; false when the program stops there (stop_reason says why).
    bool step();
    // The step key ПП in automatic mode: one step, after which the display shows X as after any key.
    bool press_step();
    StopReason stop_reason() const { return stop_reason_; }

    // What codes that do nothing here do on a calculator with more than the
    // MK-61 (the MK-52's EEPROM keys): called with the code; an empty answer
    // goes on, another stops the run as at an unsupported code, with that reason.
    using CodeExtension = std::function<std::string(std::uint8_t code, Calculator& calculator)>;
    void set_code_extension(CodeExtension extension) { extension_ = std::move(extension); }

    // Called after every step a run executes: the counter and the cell it ran, and its code.
    using StepObserver = std::function<void(int counter, int cell, std::uint8_t code)>;
    void set_step_observer(StepObserver observer) { observer_ = std::move(observer); }

    const Decimal& x() const { return x_; }
    const Decimal& y() const { return y_; }
    const Decimal& z() const { return z_; }
    const Decimal& t() const { return t_; }
    const Decimal& last_x() const { return x1_; }
    const Decimal& register_value(int r) const { return registers_[static_cast<std::size_t>(kept_in(r))]; }
    void set_register(int r, Decimal value);
    // The stack as a state file gives it; the display shows X.
    void set_stack(const Decimal& x, const Decimal& y, const Decimal& z, const Decimal& t, const Decimal& x1);
    // The counter, as where a run stopped: the program goes on from there.
    void set_program_counter(int address) { pc_ = address; }
    // The doubt of each value, and the worst doubt of a value a test, loop or
    // indirect jump of the program went by.
    Doubt x_doubt() const { return doubts_.x; }
    Doubt y_doubt() const { return doubts_.y; }
    Doubt z_doubt() const { return doubts_.z; }
    Doubt t_doubt() const { return doubts_.t; }
    Doubt last_x_doubt() const { return doubts_.x1; }
    Doubt register_doubt(int r) const { return doubts_.registers[static_cast<std::size_t>(kept_in(r))]; }
    Doubt flow_doubt() const { return doubts_.flow; }
    bool error() const { return error_; }
    int program_counter() const { return pc_; }
    // The memory cell a counter value names on the MK-61, and on this model.
    static int cell_of(int address);
    int cell_at(int address) const;
    // The counter value after a step at address: past FA the ring goes on at 01 to 06.
    static int next_address(int address);
    static int refilled_return(int address);
    std::uint8_t code_at(int cell) const { return program_[static_cast<std::size_t>(cell)]; }
    // A code's row as this model runs it: on the smaller models the codes they
    // lack fail and every time is their shorter ring's.
    const CodeRow& row_of(std::uint8_t code) const { return rows_[code]; }
    const NumberEntry& entry() const { return entry_; }
    std::uint64_t steps_executed() const { return steps_executed_; }
    // The calculator's time of the runs so far, in macro cycles (step_time.h),
    // and of the step executed last.
    std::uint64_t macro_cycles() const { return macro_cycles_; }
    std::uint32_t last_step_macro_cycles() const { return last_step_macro_cycles_; }
    // К СЧ's numbers: the same sequence for the same seed.
    void set_random_seed(std::uint64_t seed) { random_.seed(seed); }
    // "step 27: code 5F is not supported" after StopReason::unsupported, else empty.
    std::string unsupported_message() const;

private:
    // The register that holds register r's value: E is R0 on the smaller models.
    int kept_in(int r) const { return r == 14 && small_ ? 0 : r; }
    // The register the digit F names: R0, on the smaller models R1.
    int register_f() const { return small_ ? 1 : 0; }
    // Writes and reads every field; it checks each value before one is changed.
    friend class SavedState;

    // Key entry.
    void enter_digit(int digit);
    void enter_point();
    void change_sign();
    void enter_exponent();
    // EE after an operation's error on a 0 shown: the letter put first is F, one past Е.
    bool puts_dark_f_first() const;
    Decimal entry_value() const;
    void take_entry_value();
    void show_x();
    void show_number(const Decimal& value);
    void leave_entry(Leaves leaves, const Decimal& operand);
    void push(Decimal value, Doubt doubt);
    void lift_for_entry();

    // Instructions.
    StepFacts::Digit digit_kind() const;
    bool counted_register_rewritten(const CodeRow& row) const;
    bool execute(std::uint8_t code, const CodeRow& row);
    bool execute_operation(std::uint8_t code, const CodeRow& row);
    void set_x(const Outcome& outcome);
    void binary(Outcome (*operation)(Decimal, Decimal));
    void arithmetic_unary(Outcome (*operation)(Decimal));
    bool failed(const Outcome& outcome);
    bool holds(Condition condition) const;
    struct Counter {
        std::int64_t digits;  // the sign (0 or 9) and eight digits
        int exponent;
    };
    static Counter counter_of(const Decimal& value);
    void count_down(Decimal& value);
    static Decimal counter_value(const Counter& counter);
    int indirect_register(int r);
    std::uint8_t indirect_address(int r);  // the address byte the register names
    void test_jump(bool holds);
    void indirect_test(int r, bool holds);
    void indirect_go_sub(int r);
    void recall(int r);
    void store(int r);
    void loop(int r);
    int read_address();
    void jump(int address);
    void call(int address, int return_address);
    void return_from_subroutine();

    std::array<std::uint8_t, kProgramSteps> program_{};
    std::array<Decimal, kMemoryRegisters> registers_{};
    Decimal x_, y_, z_, t_, x1_;
    std::array<int, kReturnStackDepth> returns_{};
    int pc_ = 0;
    AngleMode angle_ = AngleMode::radians;
    NumberEntry entry_;
    bool lift_ = false;  // the next number keyed in pushes X up (not the first after power-on)
    // No digit or EE since /-/, a step that showed X (В↑, Сx, ИП, a test
    // that held, a loop that ended) or a key by hand: after an operation's
    // error the point then fails.
    bool number_ended_ = true;
    // The digit EE puts first when it takes over the number the display
    // shows: X's first digit, or a digit an instruction left in its place;
    // after an operation's error the error word's first letter Е. While an
    // exponent is typed one above 9 stays here, the entry's mantissa holding
    // the digits after it.
    int first_digit_ = 0;
    static constexpr int kErrorWordDigit = 14;
    // An exponent is typed after a first digit above 9.
    bool typing_above_nine() const {
        return first_digit_ > 9 && entry_.exponent_started && !entry_.failed && entry_.mantissa < 10'000'000;
    }
    // The last digit of the exponent of the register counted last, as the
    // counter rewrote it (7 for a whole number): EE takes it after a K jump or a loop.
    int counter_digit_ = 7;
    Leaves leaves_ = Leaves::entry_key;  // what the instruction being executed leaves for the entry keys
    Decimal recalled_;                   // the register RCL read last, as it is kept
    Decimal previous_x1_;                // X1 before the instruction being executed
    // The doubt beside each value, and of the number the display took last.
    struct Doubts {
        Doubt x, y, z, t, x1, previous_x1, shown, flow;
        std::array<Doubt, kMemoryRegisters> registers{};
    } doubts_;
    bool error_ = false;
    int executing_cell_ = 0;
    int executing_counter_ = 0;
    std::uint64_t steps_executed_ = 0;
    std::uint64_t macro_cycles_ = 0;
    std::uint32_t last_step_macro_cycles_ = 0;
    // What the step being executed did that its time depends on.
    bool jumped_ = false;
    int indirect_named_ = 0;
    bool indirect_one_digit_ = false;
    RandomNumbers random_;
    StopReason stop_reason_ = StopReason::stopped;
    std::uint8_t stopped_code_ = 0;  // the code of the step the run stopped at
    int stopped_cell_ = 0;
    CalculatorModel model_;
    bool small_;  // the MK-54 or B3-34
    const CodeRow* rows_;
    StepObserver observer_;
    CodeExtension extension_;
    std::string unsupported_reason_;  // the extension's reason for the stop
};
