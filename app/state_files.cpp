#include "app/state_files.h"

namespace {

KeptValue kept_value(const Decimal& value) {
    return KeptValue{value.negative, mantissa_nibbles(value), value.exponent};
}

// Digits above 9 stay as they are; others are the number the arithmetic sees.
Decimal value_of(const KeptValue& kept) {
    Decimal value = from_nibbles(kept.nibbles);
    value.negative = kept.negative;
    value.exponent = kept.exponent;
    return value;
}

constexpr const char* kAngles[] = {"radians", "degrees", "grads"};

}  // namespace

StateFile state_of(const Calculator& calculator, const std::string& source) {
    StateFile state;
    state.model = calculator.model();
    state.source = source;
    state.angle = kAngles[static_cast<int>(calculator.angle_mode())];
    state.start = calculator.program_counter();
    state.stack = {kept_value(calculator.x()), kept_value(calculator.y()), kept_value(calculator.z()),
                   kept_value(calculator.t()), kept_value(calculator.last_x())};
    const ModelFacts& facts = model_facts(calculator.model());
    for (int r = 0; r < facts.registers; ++r) state.registers.push_back(kept_value(calculator.register_value(r)));
    for (int i = 0; i < facts.steps; ++i) state.codes.push_back(calculator.code_at(i));
    return state;
}

Calculator calculator_from(const StateFile& state) {
    Calculator calculator(state.model);
    calculator.load_program(state.codes.data(), static_cast<int>(state.codes.size()));
    for (int a = 0; a < 3; ++a)
        if (state.angle == kAngles[a]) calculator.set_angle_mode(static_cast<AngleMode>(a));
    for (std::size_t r = 0; r < state.registers.size(); ++r)
        calculator.set_register(static_cast<int>(r), value_of(state.registers[r]));
    calculator.set_stack(value_of(state.stack[0]), value_of(state.stack[1]), value_of(state.stack[2]),
                         value_of(state.stack[3]), value_of(state.stack[4]));
    calculator.set_program_counter(state.start);
    return calculator;
}
