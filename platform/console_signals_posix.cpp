#include <signal.h>

#include <initializer_list>

#include "platform/console_signals.h"
#include "platform/process_end.h"

namespace {

volatile sig_atomic_t requested_signal = 0;
volatile sig_atomic_t redraw_requested = 0;

void note_signal(int signal_number) { requested_signal = signal_number; }

// Gives the terminal back, then dies of the same signal as it would have.
void restore_and_die(int signal_number) {
    console_release_terminal_now();
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void restore_and_stop(int) {
    console_release_terminal_now();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);
    // Continued: take the terminal again; the next wait for a key redraws.
    struct sigaction again {};
    again.sa_handler = restore_and_stop;
    sigemptyset(&again.sa_mask);
    ::sigaction(SIGTSTP, &again, nullptr);
    console_take_terminal_now();
    redraw_requested = 1;
}

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_console_close_handlers() {
    // No restart: a blocked read must return and look at the flag.
    for (const int signal_number : {SIGHUP, SIGTERM, SIGINT}) install(signal_number, note_signal, 0);
    for (const int signal_number : {SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        install(signal_number, restore_and_die, SA_RESETHAND);
    install(SIGTSTP, restore_and_stop, 0);
}

void end_process_if_console_closed() {
    const int signal_number = requested_signal;
    if (signal_number != 0) end_process(128 + signal_number);
}

void forget_console_interrupt() {
    if (requested_signal == SIGINT) requested_signal = 0;
}

bool take_redraw_request() {
    if (redraw_requested == 0) return false;
    redraw_requested = 0;
    return true;
}
