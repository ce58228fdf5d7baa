#include <signal.h>

#include <initializer_list>

#include "platform/console_signals.h"
#include "platform/process_end.h"

namespace {

volatile sig_atomic_t requested_signal = 0;

void note_signal(int signal_number) { requested_signal = signal_number; }

}  // namespace

void install_console_close_handlers() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocked read must return and look at the flag
    for (const int signal_number : {SIGHUP, SIGTERM, SIGINT}) sigaction(signal_number, &action, nullptr);
}

void end_process_if_console_closed() {
    const int signal_number = requested_signal;
    if (signal_number != 0) end_process(128 + signal_number);
}

void forget_console_interrupt() {
    if (requested_signal == SIGINT) requested_signal = 0;
}
