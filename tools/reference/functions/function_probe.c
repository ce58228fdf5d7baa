/*
 * A driver of the microcode-level MK-61 simulator (built from its own
 * sources, which this project never contains) for studying the functions:
 * it writes arguments straight into the registers, so that one run of a
 * program evaluates many of them. One command a line:
 *
 *   angle radians|degrees|grads
 *   code HEX...          program memory from step 00, the rest 00
 *   set N S DIGITS E     register N (0..14): sign + or -, eight mantissa
 *                        digits as kept, exponent
 *   key NAME             press and release one key (names as the reference driver's)
 *   run                  press R/S and step until the program stops
 *   timed                the same, then "steps N": the simulator's steps it took
 *   display              "display " and the twelve indicator positions
 *   regs                 the fifteen registers, "S DIGITS E" each
 *   stack                X Y Z T X1 the same way
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The simulator's own file, for its serial memory: a register is written
 * where its read-out function reads it. */
#include "calc.c"
#include "../simulator_io.h"

static int key_held;
static int angle = MODE_RADIANS;

void calc_display(int i, int digit, int dot) { remember_shown(i, digit, dot); }
int calc_rgd(void) { return angle; }
int calc_keypad(void) { return key_held; }
void calc_poll(void) {}

static long long settle(long long limit) {
    int idle = 0;
    long long steps = 0;
    for (; idle < 4; ++steps) {
        if (steps > limit) {
            printf("timeout\n");
            break;
        }
        idle = calc_step() ? 0 : idle + 1;
    }
    return steps;
}

static long long press(int code, long long limit) {
    key_held = code;
    calc_step();
    key_held = 0;
    return settle(limit);
}

static void print_value(const unsigned char v[6]) {
    putchar(' ');
    print_value_digits(v);
}

/* The inverse of print_value. */
static void encode_value(unsigned char v[6], int negative, const char* digits, int exponent) {
    char r[12];
    int e = exponent < 0 ? exponent + 1000 : exponent;
    r[0] = (char)(e / 100);
    r[1] = (char)(e / 10 % 10);
    r[2] = (char)(e % 10);
    r[3] = (char)(negative ? 9 : 0);
    for (int i = 0; i < 8; ++i) r[4 + i] = (char)(digits[i] - '0');
    for (int i = 0; i < 6; ++i) v[i] = (unsigned char)(r[2 * i] | r[2 * i + 1] << 4);
}

static void calc_set_register(int n, int negative, const char* digits, int exponent) {
    unsigned char v[6];
    encode_value(v, negative, digits, exponent);
    const int phase = fifo1.cycle / (2 * REG_NWORDS);
    const location_t loc = memory_map[remap_memory[phase][n]];
    unsigned char* data = chip_base(loc.chip) + loc.address - 8;
    for (int i = 0; i < 6; ++i, data -= 6) {
        data[0] = v[i] & 15;
        data[-3] = v[i] >> 4;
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
        } else if (strcmp(word, "set") == 0) {
            const int n = atoi(strtok(0, " \t\r\n"));
            const char* sign = strtok(0, " \t\r\n");
            const char* digits = strtok(0, " \t\r\n");
            const int exponent = atoi(strtok(0, " \t\r\n"));
            calc_set_register(n, sign[0] == '-', digits, exponent);
        } else if (strcmp(word, "key") == 0) {
            press(key_code(strtok(0, " \t\r\n")), 100000);
        } else if (strcmp(word, "run") == 0) {
            press(KEY_STOPGO, 100000000);
        } else if (strcmp(word, "timed") == 0) {
            printf("steps %lld\n", press(KEY_STOPGO, 100000000));
        } else if (strcmp(word, "display") == 0) {
            print_display();
        } else if (strcmp(word, "regs") == 0 || strcmp(word, "stack") == 0) {
            unsigned char values[DATA_NREGS][6];
            int count = DATA_NREGS;
            if (word[0] == 'r') {
                calc_get_regs(values);
            } else {
                unsigned char stack[5][6];
                static const int order[5] = {1, 2, 3, 4, 0};
                calc_get_stack(stack);
                for (int i = 0; i < 5; ++i) memcpy(values[i], stack[order[i]], 6);
                count = 5;
            }
            printf("%s", word);
            for (int i = 0; i < count; ++i) print_value(values[i]);
            putchar('\n');
        }
        fflush(stdout);
    }
    return 0;
}
