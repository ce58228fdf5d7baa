/*
 * Drives the microcode-level MK-61 simulator (built from its own sources,
 * which this project never contains) from a script on standard input, and
 * prints what the calculator shows and holds. One command a line:
 *
 *   angle radians|degrees|grads
 *   code HEX...          program memory from step 00, the rest 00
 *   key NAME             press and release one key, then wait until idle
 *   run                  press R/S and wait until the program stops
 *   idle N               let N machine steps pass with no key held
 *   display              "display " and the twelve indicator positions
 *   state                the stack X Y Z T X1 and registers 0..14 (0..13 as the
 *                        MK-54): sign, the eight mantissa digits as kept,
 *                        exponent
 *   cycles               "cycles C M" for the last key or run: C machine steps
 *                        (calc_step calls) from the press to the first one
 *                        that ends stopped, M macro cycles (560 a step) from
 *                        the press to the stopped indicator's first lit digit
 *   sync                 idle until the machine steps since the start are a
 *                        multiple of three: a step is 560 macro cycles and the
 *                        memory ring turns in 15, so the next press then meets
 *                        the ring where every synced press does
 *
 * Key names: 0-9 . /-/ EE CX ENTER XY + - * / F K STO RCL GOTO GOSUB RTN RS
 * NEXT PREV.
 */
#include "calc.h"
#include "simulator_io.h"

static int key_held;
static int angle = MODE_RADIANS;

/* Macro cycles since the last press, and the first one after a run that
 * shows the stopped indicator: while running every position has its point
 * lit, stopped one has it dark. */
static long long macro_cycles, stopped_at;
static int ran;

void calc_display(int i, int digit, int dot) {
    ++macro_cycles;
    if (i >= 0 && i < 12 && digit < 0 && dot == 1) ran = 1;
    if (ran && !stopped_at && i >= 0 && i < 12 && digit >= 0 && dot == 0) stopped_at = macro_cycles;
    remember_shown(i, digit, dot);
}
int calc_rgd(void) { return angle; }
int calc_keypad(void) { return key_held; }
void calc_poll(void) {}

static long long steps_since_start;

static int machine_step(void) {
    ++steps_since_start;
    return calc_step();
}

/* The last of settle's steps that ended running, 0 when none did. */
static long long last_running;

/* Steps until the calculator has been idle for a while; 0 when it never was. */
static long long settle(long long limit) {
    long long steps = 0;
    int idle = 0;
    last_running = 0;
    while (idle < 4) {
        if (steps++ > limit) return 0;
        idle = machine_step() ? 0 : idle + 1;
        if (!idle) last_running = steps;
    }
    return steps;
}

/* The press's own step counts; a run ends with the first step after it that
 * ends stopped. */
static long long press_steps;

static void press(int code, long long limit) {
    key_held = code;
    macro_cycles = stopped_at = 0;
    ran = 0;
    machine_step();
    key_held = 0;
    if (!settle(limit)) printf("timeout\n");
    press_steps = last_running ? last_running + 2 : 1;
}

static void print_value(const char* name, const unsigned char v[6]) {
    printf("%s ", name);
    print_value_digits(v);
    putchar('\n');
}

static void print_state(void) {
    unsigned char stack[5][6], regs[DATA_NREGS][6];
    /* Where the simulator's stack read-out puts each register, as observed. */
    static const char* names[5] = {"X1", "X", "Y", "Z", "T"};
    calc_get_stack(stack);
    calc_get_regs(regs);
    for (int i = 1; i < 5; ++i) print_value(names[i], stack[i]);
    print_value(names[0], stack[0]);
    for (int i = 0; i < DATA_NREGS; ++i) {
        char name[8];
        snprintf(name, sizeof name, "R%X", i);
        print_value(name, regs[i]);
    }
}

int main(void) {
    char line[4096];
    calc_init();
    settle(1000);
    while (fgets(line, sizeof line, stdin)) {
        char* word = strtok(line, " \t\r\n");
        if (!word) continue;
        if (strcmp(word, "angle") == 0) {
            const char* mode = strtok(0, " \t\r\n");
            angle = mode && mode[0] == 'd' ? MODE_DEGREES : mode && mode[0] == 'g' ? MODE_GRADS : MODE_RADIANS;
        } else if (strcmp(word, "code") == 0) {
            unsigned char code[CODE_NBYTES] = {0};
            int n = 0;
            for (char* hex; (hex = strtok(0, " \t\r\n")) && n < CODE_NBYTES;)
                code[n++] = (unsigned char)strtol(hex, 0, 16);
            calc_write_code(code);
            settle(1000);
        } else if (strcmp(word, "key") == 0) {
            press(key_code(strtok(0, " \t\r\n")), 100000);
        } else if (strcmp(word, "run") == 0) {
            const char* limit = strtok(0, " \t\r\n");
            press(KEY_STOPGO, limit ? atoll(limit) : 10000000);
        } else if (strcmp(word, "idle") == 0) {
            const char* count = strtok(0, " \t\r\n");
            for (int n = count ? atoi(count) : 1; n > 0; --n) machine_step();
        } else if (strcmp(word, "display") == 0) {
            print_display();
        } else if (strcmp(word, "state") == 0) {
            print_state();
        } else if (strcmp(word, "sync") == 0) {
            while (steps_since_start % 3) machine_step();
        } else if (strcmp(word, "cycles") == 0) {
            printf("cycles %lld %lld\n", press_steps, stopped_at);
        }
        fflush(stdout);
    }
    return 0;
}
