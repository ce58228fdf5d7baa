#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compiler/compilation.h"
#include "compiler/compile_driver.h"
#include "support/fake_user_interface.h"

// A compilation of a source held in memory, with everything a test looks at.
struct CompiledText {
    std::string source;
    FakeUserInterface ui;
    Session session{RunMode::batch, {}, ui};
    std::unique_ptr<Compilation> compilation;
    int result = 0;

    std::vector<std::string> codes() const {
        std::vector<std::string> all;
        for (const Step& step : compilation->program) all.push_back(step.code);
        return all;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> all;
        for (const Step& step : compilation->program) all.push_back(step.keys);
        return all;
    }
    std::string codes_joined() const {
        std::string joined;
        for (const Step& step : compilation->program) joined += (joined.empty() ? "" : " ") + step.code;
        return joined;
    }
    const StatusLines& status() const { return session.status; }
};

inline std::unique_ptr<CompiledText> compile_text(const std::string& source, RunMode mode = RunMode::batch) {
    auto compiled = std::make_unique<CompiledText>();
    compiled->source = source;
    compiled->session.run_mode = mode;
    compiled->compilation = std::make_unique<Compilation>(compiled->source, compiled->session);
    compiled->result = compile_source(*compiled->compilation);
    return compiled;
}
