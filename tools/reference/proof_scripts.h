#pragma once

// The optimiser's proof inputs as scripts of the reference driver
// (tools/reference/reference_driver.c), and the driver's answers made
// comparable: the tools that check -O on the simulator share them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/locations.h"
#include "optimiser/proof.h"

// The driver's key (or keys) for a code typed by hand, or none.
std::optional<std::string> driver_key_of(std::uint8_t code);

// The script of one input run on codes, the display and the state at every
// stop; each run may take run_steps of the driver. None where the input holds
// what no keys type. address_map moves the addresses of GOTO typed by hand.
std::optional<std::string> proof_input_script(const std::vector<std::uint8_t>& codes, const ProofInput& input,
                                              const std::vector<int>* address_map, std::uint64_t run_steps);

// The input cut after its last stop within steps on the model, or none where
// it runs on: the simulator takes as long as the calculator does.
std::optional<ProofInput> quick_proof_input(const std::vector<std::uint8_t>& codes, ProofInput input,
                                            std::uint64_t steps);

// Trailing blanks dropped, the error word as the model writes it, the lines of
// what scratch holds left out.
std::string comparable_driver_output(const std::string& output, LocationSet scratch = 0);

// The driver's answer to a script, as it printed it.
std::string run_driver_script(const std::string& driver, const std::string& script);
