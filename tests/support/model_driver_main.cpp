// The model behind the reference driver's script language, for comparing
// the two by hand: model_driver < script.
#include <iostream>
#include <sstream>

#include "support/calculator_script.h"

int main() {
    std::ostringstream script;
    script << std::cin.rdbuf();
    std::cout << run_calculator_script(script.str());
}
