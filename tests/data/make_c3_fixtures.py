#!/usr/bin/env python3
"""Writes the binary C3 fixtures from the record layout the reader expects.

A file is the line "Calculators 3000", then records: a type byte, a name
length byte, the name, then by type: nothing (0 and 255, groups), one 32-bit
little-endian integer (3), two (4), or a 32-bit count and that many bytes.
Run it from this folder when a fixture needs to change.
"""
import struct

HEADER = b"Calculators 3000\r\n"


def record(kind, name, payload=b""):
    name = name.encode("latin-1") if isinstance(name, str) else name
    return bytes([kind, len(name)]) + name + payload


def group(name, kind=0):
    return record(kind, name)


def one_int(name, value):
    return record(3, name, struct.pack("<i", value))


def two_ints(name, a, b):
    return record(4, name, struct.pack("<ii", a, b))


def data(name, content, count=None, kind=2):
    count = len(content) if count is None else count
    return record(kind, name, struct.pack("<I", count) + content)


def frame(*records):
    return HEADER + b"".join(records)


FIXTURES = {
    # The usual shape: a program record after the program-memory group.
    "program_after_group.c3": frame(
        group("Document"), one_int("Version", 3), two_ints("Position", 10, 20), group("Machine"),
        group("ProgramMemory"), one_int("Size", 105), data("Data", bytes([0x05, 0x45, 0x5D, 0x00, 0x50])),
        group("", 255), group("", 255)),
    # A "Data" record before the group is somebody else's data.
    "data_before_group.c3": frame(
        group("Registers"), data("Data", bytes([0x11, 0x22])), group("ProgramMemory"),
        data("Other", bytes([0x33])), data("Data", bytes([0x0F, 0x80, 0xFF, 0x00]))),
    # Only a group record opens the program memory, not a type 3 record of that name.
    "type3_named_program_memory.c3": frame(one_int("ProgramMemory", 1), data("Data", bytes([0x01]))),
    # The file ends inside the program record: the missing steps read as 00.
    "cut_in_program.c3": frame(group("ProgramMemory"), data("Data", bytes([0x01, 0x02, 0x03]), count=6)),
    # Names of 128 to 255 characters are read whole.
    "long_name.c3": frame(data("N" * 200, b"xy"), group("ProgramMemory"), data("Data", bytes([0x52]))),
    # A record that claims more bytes than the file holds ends the search.
    "count_past_end.c3": frame(data("Big", b"abc", count=1000000), group("ProgramMemory"), data("Data", b"\x01")),
    # A count of zero in the program record: found, with no steps.
    "empty_program.c3": frame(group("ProgramMemory"), data("Data", b"")),
}

if __name__ == "__main__":
    for file_name, content in FIXTURES.items():
        with open(file_name, "wb") as out:
            out.write(content)
