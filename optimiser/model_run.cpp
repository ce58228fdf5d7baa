#include "optimiser/model_run.h"

#include "exchange/step_codes.h"

ModelRun run_steps(const Calculator& start, const std::vector<std::uint8_t>& codes) {
    std::vector<std::uint8_t> program = codes;
    program.push_back(Code::stop);
    ModelRun run{start, false};
    run.calculator.load_program(program.data(), static_cast<int>(program.size()));
    run.calculator.press_return();
    for (std::size_t i = 0; i < program.size(); ++i)
        if (!run.calculator.step()) break;
    run.error = run.calculator.stop_reason() == StopReason::error;
    return run;
}
